#!/bin/sh
# Starts a local CUPS server with a PDF queue for the print tests, as root.
# Safe to run again: an already running server and queue are kept.
#   queue:  MosarqPDF (override with MOSARQ_CUPS_QUEUE)
#   output: /var/spool/cups-pdf/MosarqPDF/<job title>.pdf, the title cleaned by
#           cups-pdf (MOSARQ_CUPS_PDF_DIR)
set -e
QUEUE=${MOSARQ_CUPS_QUEUE:-MosarqPDF}
OUT=${MOSARQ_CUPS_PDF_DIR:-/var/spool/cups-pdf/$QUEUE}
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

if [ "$(id -u)" != 0 ]; then
    echo "setup-cups.sh: must run as root" >&2
    exit 1
fi
for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null 2>&1 || { echo "setup-cups.sh: $tool is missing (install cups)" >&2; exit 1; }
done
if [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$PPD" ]; then
    echo "setup-cups.sh: cups-pdf is missing (install printer-driver-cups-pdf)" >&2
    exit 1
fi

mkdir -p "$OUT"
chmod 1777 "$OUT"

# The queue's own cups-pdf settings (cups-pdf:/NAME reads cups-pdf-NAME.conf):
# pictures kept lossless and at full resolution, pages never rotated.
# cups-pdf cuts values longer than about 250 characters, so the Ghostscript
# call stays short. How files are named is a queue option (below): the
# PPD's defaults override Label and TitlePref in this file.
cat > "/etc/cups/cups-pdf-$QUEUE.conf" <<CONF
Out $OUT
AnonDirName $OUT
UserUMask 0000
AnonUMask 0000
GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/None -dAutoFilterGrayImages=false -dGrayImageFilter=/FlateEncode -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -f %s
CONF

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    mkdir -p /run/cups
    cupsd
    i=0
    until lpstat -r 2>/dev/null | grep -q "is running"; do
        i=$((i + 1))
        if [ $i -gt 50 ]; then
            echo "setup-cups.sh: the CUPS server did not start" >&2
            exit 1
        fi
        sleep 0.2
    done
fi

if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P "$PPD" -o printer-error-policy=abort-job
fi
# Files are named after the job's title alone ("plan.png" gives plan.pdf).
# With the PPD's default the title is read from the PostScript instead,
# where cups-pdf does not end the string: the name then carries leftovers
# of this file's GSCall line (Mosarq__ompatibilityLevel__s_-dNOPAUSE...).
lpadmin -p "$QUEUE" -o TitlePref=1 -o Label=0
cupsenable "$QUEUE" 2>/dev/null || true
cupsaccept "$QUEUE" 2>/dev/null || true
echo "setup-cups.sh: queue $QUEUE ready, PDFs in $OUT"

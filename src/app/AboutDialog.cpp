#include "app/AboutDialog.h"

#include "app/AboutInfo.h"
#include "app/WebAddresses.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QIcon AboutDialog::programIcon()
{
    // Registers the compiled help resources, so that the :/icons path can be found.
    Q_INIT_RESOURCE(help);
    return QIcon(QStringLiteral(":/icons/mosarq.svg"));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About Mosarq"));

    auto* logo = new QLabel(this);
    logo->setPixmap(programIcon().pixmap(64, 64));
    logo->setAlignment(Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("Mosarq"), this);
    QFont f = name->font();
    // The program name is shown bold, at 1.8 times the default point size.
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    name->setFont(f);
    m_version = new QLabel(AboutInfo::versionLine(), this);
    m_version->setObjectName(QStringLiteral("version"));
    // Selectable with the mouse, so the version can be copied.
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* description = new QLabel(AboutInfo::copyright(), this);
    description->setWordWrap(true);

    auto* heading = new QVBoxLayout;
    heading->addWidget(name);
    heading->addWidget(m_version);
    heading->addWidget(description);
    const QUrl site = WebAddresses::webSite();
    // An empty address leaves m_webSite null, and no link row is shown.
    if (!site.isEmpty()) {
        // The href uses the fully encoded form, and the visible text uses the display form,
        // HTML-escaped so that characters such as & show as typed.
        m_webSite = new QLabel(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(site.toString(QUrl::FullyEncoded), site.toDisplayString().toHtmlEscaped()),
            this);
        m_webSite->setObjectName(QStringLiteral("webSite"));
        m_webSite->setOpenExternalLinks(true);
        heading->addWidget(m_webSite);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addLayout(heading, 1);

    // The paragraphs are separated by blank lines.
    m_disclaimer = new QPlainTextEdit(AboutInfo::disclaimer().join(QStringLiteral("\n\n")), this);
    m_disclaimer->setObjectName(QStringLiteral("disclaimer"));
    m_disclaimer->setReadOnly(true);

    m_libraries = new QTreeWidget(this);
    m_libraries->setObjectName(QStringLiteral("libraries"));
    m_libraries->setHeaderLabels({QStringLiteral("Library"), QStringLiteral("Version"), QStringLiteral("Used for")});
    m_libraries->setRootIsDecorated(false);
    // The rows are for reading only: no selection and no expand markers.
    m_libraries->setSelectionMode(QAbstractItemView::NoSelection);
    for (const AboutInfo::Library& lib : AboutInfo::libraries())
        new QTreeWidgetItem(m_libraries, {lib.name, lib.version, lib.purpose});
    m_libraries->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy Details"), QDialogButtonBox::ActionRole);
    copy->setToolTip(QStringLiteral("Copies the versions of Mosarq, its libraries and the system, for a support request"));
    // The details are worked out at click time, so they reflect the running system.
    connect(copy, &QPushButton::clicked, this, [] { QApplication::clipboard()->setText(AboutInfo::details()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The disclaimer and the library table share the spare height in a 3 : 2 ratio.
    layout->addWidget(m_disclaimer, 3);
    layout->addWidget(m_libraries, 2);
    layout->addWidget(buttons);
    resize(560, 520);
}

// Read back from the label, so it matches exactly what the window shows.
QString AboutDialog::versionText() const
{
    return m_version->text();
}

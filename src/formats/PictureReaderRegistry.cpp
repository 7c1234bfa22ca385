/*
 * Keeps an ordered list of picture readers and gives a path to the first one whose canRead accepts
 * it. A failure's reason and detail are then turned into the user message. standard builds the
 * list once, so for a path that several readers accept, the earliest one wins.
 */
#include "formats/PictureReaderRegistry.h"

#include "formats/dxf/DxfReader.h"
#include "formats/readers/HandOverReaders.h"
#include "formats/readers/MetafileReader.h"
#include "formats/readers/PlanFileReader.h"
#include "formats/readers/RasterFileReaders.h"
#include "formats/readers/TextFileReader.h"

const PictureReaderRegistry& PictureReaderRegistry::standard()
{
    // Built on first use. The order of the add calls is the order readerFor asks: the plan reader
    // comes first and ContentReader last.
    static const PictureReaderRegistry registry = [] {
        PictureReaderRegistry r;
        // By the last four characters of the name, then by the content.
        r.add(std::make_unique<PlanFileReader>());
        r.add(std::make_unique<QtImageReader>());
        r.add(std::make_unique<FreeImageReader>());
        r.add(std::make_unique<MetafileReader>());
        r.add(std::make_unique<DxfReader>());
        r.add(std::make_unique<PdfHandOverReader>());
        r.add(std::make_unique<AirfoilHandOverReader>());
        r.add(std::make_unique<TextFileReader>());
        r.add(std::make_unique<ContentReader>());
        return r;
    }();
    return registry;
}

void PictureReaderRegistry::add(std::unique_ptr<PictureFileReader> reader)
{
    m_readers.push_back(std::move(reader));
}

const PictureFileReader* PictureReaderRegistry::readerFor(const QString& path) const
{
    for (const auto& reader : m_readers)
        if (reader->canRead(path))
            return reader.get();
    return nullptr;
}

ReadResult PictureReaderRegistry::read(const QString& path, const ReadOptions& options) const
{
    const PictureFileReader* reader = readerFor(path);
    // When no reader accepts the path, the result is UnknownFormat. In every case the message is
    // worded here, once.
    ReadResult r = reader ? reader->read(path, options) : ReadResult::failed(OpenFailure::Reason::UnknownFormat);
    if (r.failure != OpenFailure::Reason::None)
        r.errorMessage = OpenFailure::message(path, r.failure, r.errorMessage, r.pictureSize);
    return r;
}

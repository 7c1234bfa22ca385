#pragma once
#include "formats/PictureFileReader.h"

#include <memory>
#include <vector>

// The readers the program knows, asked in turn; the first that can read a
// file reads it. Opening a file in the window, mosarq-tile and the airfoil
// hand-over all go through here.
class PictureReaderRegistry {
public:
    // Plan files, Qt's formats, FreeImage's formats, metafiles, DXF, PDF,
    // airfoil coordinates, text, then anything else by its content.
    static const PictureReaderRegistry& standard();

    PictureReaderRegistry() = default;
    PictureReaderRegistry(const PictureReaderRegistry&) = delete;
    PictureReaderRegistry& operator=(const PictureReaderRegistry&) = delete;
    PictureReaderRegistry(PictureReaderRegistry&&) = default;

    // Asked after the readers added before it.
    void add(std::unique_ptr<PictureFileReader> reader);

    // The reader that takes the file; nullptr when none does (never for the
    // standard registry, whose last reader takes every file).
    const PictureFileReader* readerFor(const QString& path) const;

    // Reads the file with its reader. A failure's errorMessage is the one
    // wording for every reader (OpenFailure::message).
    ReadResult read(const QString& path, const ReadOptions& options = {}) const;

private:
    std::vector<std::unique_ptr<PictureFileReader>> m_readers;
};

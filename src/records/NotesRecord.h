#pragma once
#include "records/FileRecord.h"

// The selected document's notes as the main window holds them: the record's
// fields 4 to 8 and whether the notes editor saved them since it opened.
struct NotesRecord {
    QString text;        // line breaks stored as "~"
    NotesStyle style;
    bool changed = false;
};

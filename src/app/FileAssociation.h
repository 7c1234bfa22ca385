#pragma once
#include <QString>

// Registers the ".cvm" plan file type with the desktop: a shared-mime-info
// type and a desktop entry in the user's XDG data folder. Failures are
// ignored; returns true when everything was written.
namespace FileAssociation {
bool registerPlanFileType(const QString& executablePath);
}

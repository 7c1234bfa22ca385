#pragma once
#include <QString>
#include <QStringList>

// What mosarq-airfoil was asked to do.
struct AirfoilCommandOptions {
    enum class Action { Naca, Convert, Help, Version };
    Action action = Action::Naca;
    QStringList operands;  // naca: SERIES CODE; convert: IN.dat
    QString output;
    QString chord = QStringLiteral("10");  // as typed: each writer reads it its own way
    QString unit = QStringLiteral("in");
};

// Reads the command line (without the program's name); false, with the
// message in *error, when it is not one of the tool's commands.
bool parseAirfoilArguments(const QStringList& arguments, AirfoilCommandOptions* out, QString* error);
// Makes the section and writes it; returns the exit status.
int runAirfoilCommand(const AirfoilCommandOptions& options);
// mosarq-airfoil as a whole. Returns the exit status.
int runAirfoilTool(const QStringList& arguments);

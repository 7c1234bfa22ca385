/*
 * Runs the built mosarq-airfoil command-line tool as a separate process for each table case and
 * checks its exit code, its output and the file it writes. Every case runs in a fresh temporary
 * folder that holds a small coordinates file, and "@" in an argument becomes that folder's path.
 * On success the expected text must appear in stdout, and the named output file must exist and
 * contain the given text. On failure the text must appear in stderr and the named file must not
 * exist.
 */
#include <gtest/gtest.h>

#include "core/Version.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestEnv.h"

namespace {

QString tool()
{
    // The tool is run from the folder that TestEnv::binDir returns.
    return TestEnv::binDir() + QStringLiteral("/mosarq-airfoil");
}

struct ToolCase {
    QStringList args;      // "@" stands for the work folder
    int exitCode;
    const char* output;    // expected in stdout on success, in stderr on failure
    const char* file;      // output file that must (success) or must not (failure) exist; "" for none
    const char* fileText;  // text the output file must hold, when given
};

class ToolRuns : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolRuns, ExitsAndWrites)
{
    const ToolCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The lines end in CRLF, so the reader must accept them. The first line is the name and five
    // coordinate rows follow. The convert cases expect 3 upper and 2 lower rows from this file.
    ASSERT_TRUE(TestEnv::writeFile(dir.filePath(QStringLiteral("clarky.dat")),
                                   "CLARK Y\r\n1.0 0.0006\r\n0.5 0.1\r\n0.0 0.0\r\n0.5 -0.02\r\n1.0 -0.0006\r\n"));
    QStringList args;
    // a is taken by value, so replace changes a copy and leaves the case table as it is.
    for (QString a : c.args)
        args << a.replace(QLatin1Char('@'), dir.path());
    const TestEnv::RunResult r = TestEnv::run(tool(), args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    // The exit code picks the stream, so a failing case is never matched against stdout.
    const QString& stream = c.exitCode == 0 ? r.out : r.err;
    EXPECT_TRUE(stream.contains(QLatin1String(c.output))) << "out: " << r.out.toStdString()
                                                          << "\nerr: " << r.err.toStdString();
    const QString file = dir.filePath(QLatin1String(c.file));
    // *c.file is false for "", so a case with no output file, such as --help, skips the existence
    // check.
    if (*c.file)
        EXPECT_EQ(QFile::exists(file), c.exitCode == 0) << c.file;
    // The failure cases and --help give no fileText, so only successful cases with text to find
    // open the file.
    if (c.exitCode == 0 && c.fileText) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains(c.fileText)) << c.fileText;
    }
}

// The name generator labels cases case0, case1 and so on by index, so a failing case is found by
// its position in this list.
INSTANTIATE_TEST_SUITE_P(
    Commands, ToolRuns,
    ::testing::Values(
        ToolCase{{"naca", "NACA4", "2412", "-o", "@/naca2412.dxf", "--chord", "200", "--unit", "mm"}, 0,
                 "Name: NACA 2412\nUpper rows: 201\nLower rows: 201\n", "naca2412.dxf",
                 "VERTEX\r\n5\r\n50\r\n8\r\n0\r\n 10\r\n200.0168\r\n 20\r\n0.2514\r\n"},
        ToolCase{{"naca", "NACA4", "2412", "-o", "@/naca2412.svg", "--chord", "200", "--unit", "mm"}, 0, "NACA 2412",
                 "naca2412.svg", "width=\"200mm\""},
        ToolCase{{"naca", "BICONVEX", "20", "-o", "@/b.htm"}, 0, "Upper rows: 201", "b.htm", "<TITLE>NACA 20</TITLE>"},
        ToolCase{{"naca", "NACA4MOD", "0012-64", "-o", "@/m.DAT"}, 0, "NACA 0012-64", "m.DAT",
                 "1.000000\t0.001200\r\n"},
        ToolCase{{"convert", "@/clarky.dat", "-o", "@/clarky.svg"}, 0, "Name: CLARK Y\nUpper rows: 3\nLower rows: 2\n",
                 "clarky.svg", "width=\"10in\""},
        ToolCase{{"convert", "@/clarky.dat", "--chord=2.5", "-o", "@/clarky.html"}, 0, "CLARK Y", "clarky.html",
                 "points=\"200 50.88 100 31 100 55 \""},
        ToolCase{{"naca", "NACA7", "2412", "-o", "@/x.dxf"}, 1, "unknown series", "x.dxf", nullptr},
        ToolCase{{"naca", "NACA4", "241", "-o", "@/x.dxf"}, 1, "The code requires 4 digits.", "x.dxf", nullptr},
        ToolCase{{"naca", "NACA4", "24120", "-o", "@/x.dxf"}, 1, "longer than 4", "x.dxf", nullptr},
        ToolCase{{"naca", "NACA4", "2012", "-o", "@/x.dxf"}, 1, "division by zero", "x.dxf", nullptr},
        ToolCase{{"naca", "NACA4", "2a12", "-o", "@/x.dxf"}, 1, "not a digit", "x.dxf", nullptr},
        ToolCase{{"naca", "NACA5", "29012", "-o", "@/x.dxf"}, 1, "position digit 9", "x.dxf", nullptr},
        ToolCase{{"convert", "@/missing.dat", "-o", "@/x.dxf"}, 1, "cannot read", "x.dxf", nullptr},
        ToolCase{{"convert", "@", "-o", "@/x.dxf"}, 1, "cannot read", "x.dxf", nullptr},
        ToolCase{{"convert", "@/clarky.dat", "-o", "@/x.txt"}, 1, "cannot tell the format", "x.txt", nullptr},
        ToolCase{{"convert", "@/clarky.dat", "-o", "@/no/folder/x.dxf"}, 1, "Cannot write", "no/folder/x.dxf",
                 nullptr},
        ToolCase{{"convert", "@/clarky.dat", "-o", "@/x.svg", "--unit", "cm"}, 1, "neither in nor mm", "x.svg",
                 nullptr},
        ToolCase{{"convert", "@/clarky.dat", "-o", "@/x.dxf", "--chord", "ten"}, 1, "not a number", "x.dxf", nullptr},
        ToolCase{{"convert", "@/clarky.dat", "-o", "@/x.dxf", "--chord", "0"}, 1, "not a number above 0", "x.dxf",
                 nullptr},
        ToolCase{{"convert", "@/clarky.dat"}, 1, "no output file", "clarky.dxf", nullptr},
        ToolCase{{"resize", "@/clarky.dat", "-o", "@/x.dxf"}, 1, "unknown command", "x.dxf", nullptr},
        ToolCase{{"convert", "@/clarky.dat", "--bogus", "-o", "@/x.dxf"}, 1, "unknown option --bogus", "x.dxf",
                 nullptr},
        ToolCase{{"convert", "@/clarky.dat", "-o"}, 1, "-o needs a value", "clarky.dxf", nullptr},
        ToolCase{{"--help"}, 0, "mosarq-airfoil naca SERIES CODE -o OUT", "", nullptr}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return "case" + std::to_string(info.index); });

TEST(MosarqAirfoil, Version)
{
    // --version must print the tool name followed by Version::Text, compared after trimming the
    // line end.
    const TestEnv::RunResult r = TestEnv::run(tool(), {QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(),
              QStringLiteral("mosarq-airfoil %1").arg(Version::Text));
}
}

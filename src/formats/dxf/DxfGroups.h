#pragma once
#include <QByteArray>
#include <string>
#include <vector>

// The first pass over a text DXF file: group code / value pairs, and a clean
// copy of what gets drawn for dxflib to read.
namespace Dxf {

struct Group {
    int code = 0;
    std::string value;
};

// The text without surrounding white space, in upper case.
std::string upperTrimmed(std::string s);

// Splits the file into group code / value pairs.
class GroupTokenizer {
public:
    explicit GroupTokenizer(const QByteArray& bytes) : m_bytes(bytes) {}

    // 1: a pair read; 0: end of data; -1: a code line that is not a number
    // (not a text DXF file).
    int next(Group* g);

private:
    bool line(std::string* out);

    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

// Takes the file one record (a group 0 and the groups after it) at a time and
// writes only the sections, tables and entities that are drawn. dxflib trusts
// the counts in a record for its arrays; they are rewritten from what follows,
// so a damaged file cannot make it write outside them.
class RecordFilter {
public:
    explicit RecordFilter(std::string* out) : m_out(out) {}

    void record(const std::vector<Group>& rec);
    // Ends the copy.
    void close() { emitGroup(0, "EOF"); }

private:
    void sectionStart(const std::vector<Group>& rec);
    void tableRecord(const std::string& type, const std::vector<Group>& rec);
    void entity(const std::string& type, const std::vector<Group>& rec);
    void dimension(const std::vector<Group>& rec);
    void emitGroup(int code, const std::string& value);
    void plain(const std::vector<Group>& rec);
    void header(const std::vector<Group>& rec);
    void lwPolyline(const std::vector<Group>& rec);
    void spline(const std::vector<Group>& rec);

    std::string* m_out;
    std::string m_section;
};
}

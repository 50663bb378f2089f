// String resources: texts by numeric id, read once from "ini/strres.dat" (scrambled)
// or "ini/strres.ini" through the resource packages.
#pragma once
#include <map>
#include "StringT.h"

class CVxStrRes {
public:
    // Reads the first file found; false when none is readable or it is empty.
    bool Load();
    // The text of the id, valid until Clear; a missing id gives "SE:<id>" in a shared buffer.
    const char* Get(unsigned uId) const;
    void Clear() { m_mapStrings.clear(); }
    size_t Size() const { return m_mapStrings.size(); }
    // Parses one file's text into the table; an id already present keeps its first text.
    void ParseText(const char* pText, size_t uLen);

    static CVxStrRes* s_pStrRes;  // the table of the utility service; NULL without one

private:
    std::map<unsigned, StringT<char>> m_mapStrings;
};

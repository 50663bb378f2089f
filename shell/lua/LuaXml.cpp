// The xml Lua module: XML text to nested tables (tag name at index 0, attributes as
// string fields, content at 1, 2, ...), and escaping of text for XML.
#include <stdio.h>
#include <string.h>

#include <new>
#include <string>

#include <lua.hpp>

#include "lua/LuaModules.h"
#include "lua/LuaXmlTokenizer.h"

namespace {

const char kTokenizerMeta[] = "xml.tokenizer";

// ===== text decoding and encoding =====

// Replaces every occurrence of the entity by its character, left to right.
void replaceAll(std::string& s, const char* pszFrom, char cTo) {
    size_t uLen = strlen(pszFrom);
    for (size_t uPos = s.find(pszFrom); uPos != std::string::npos; uPos = s.find(pszFrom, uPos + 1)) {
        s.replace(uPos, uLen, 1, cTo);
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "&#" + three digits + ";" becomes that byte, until the first reference of another
// form; then the named entities, "&amp;" last.
std::string decodeText(const std::string& strIn) {
    std::string s = strIn;
    for (size_t uPos = s.find("&#"); uPos != std::string::npos; uPos = s.find("&#", uPos + 1)) {
        if (uPos + 6 > s.size()) break;
        if (!isDigit(s[uPos + 2]) || !isDigit(s[uPos + 3]) || !isDigit(s[uPos + 4]) || s[uPos + 5] != ';') break;
        int nValue = (s[uPos + 2] - '0') * 100 + (s[uPos + 3] - '0') * 10 + (s[uPos + 4] - '0');
        s.replace(uPos, 6, 1, (char)(nValue % 256));
    }
    replaceAll(s, "&apos;", '\'');
    replaceAll(s, "&quot;", '"');
    replaceAll(s, "&gt;", '>');
    replaceAll(s, "&lt;", '<');
    replaceAll(s, "&amp;", '&');
    return s;
}

std::string encodeText(const char* p, size_t uLen) {
    std::string s;
    s.reserve(uLen);
    for (size_t i = 0; i < uLen; ++i) {
        unsigned char c = (unsigned char)p[i];
        switch (c) {
            case '&': s += "&amp;"; break;
            case '<': s += "&lt;"; break;
            case '>': s += "&gt;"; break;
            case '"': s += "&quot;"; break;
            case '\'': s += "&apos;"; break;
            default:
                if (c >= 0x80) {
                    char buf[8];
                    snprintf(buf, sizeof buf, "&#%03u;", (unsigned)c);
                    s += buf;
                } else {
                    s.push_back((char)c);
                }
        }
    }
    return s;
}

void pushDecoded(lua_State* L, const std::string& s) {
    std::string strDecoded = decodeText(s);
    lua_pushlstring(L, strDecoded.data(), strDecoded.size());
}

// ===== building the tables =====

// A new element table on top with its metatable, stored into the current element
// (at index nCurrent) when there is one.
void pushElement(lua_State* L, int nCurrent) {
    lua_newtable(L);
    if (nCurrent > 0) {
        lua_pushvalue(L, -1);
        lua_rawseti(L, nCurrent, (int)lua_objlen(L, nCurrent) + 1);
    }
    lua_newtable(L);
    lua_getglobal(L, "xml");
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_getfield(L, -1, "str");  // a missing global xml raises Lua's indexing error
    lua_setfield(L, -3, "__tostring");
    lua_pop(L, 1);
    lua_setmetatable(L, -2);
}

// name="value": the value is what lies between the character after "=" and the
// token's last character.
void setAttribute(lua_State* L, const std::string& strToken) {
    size_t uEq = strToken.find('=');
    if (uEq == std::string::npos) return;
    lua_pushlstring(L, strToken.data(), uEq);
    size_t uAfter = strToken.size() - uEq - 1;
    pushDecoded(L, uAfter < 2 ? std::string() : strToken.substr(uEq + 2, uAfter - 2));
    lua_rawset(L, -3);
}

// Reads the tag name and the attributes of a new element; returns the token that
// ended the opening tag.
CLuaXmlTokenizer::TokenKind readOpeningTag(lua_State* L, CLuaXmlTokenizer& tok) {
    CLuaXmlTokenizer::TokenKind eKind = tok.Next();
    if (eKind == CLuaXmlTokenizer::TOKEN_END) return eKind;
    if (eKind == CLuaXmlTokenizer::TOKEN_TEXT) {
        lua_pushlstring(L, tok.Text().data(), tok.Text().size());
    } else {
        lua_pushstring(L, CLuaXmlTokenizer::MarkerText(eKind));
    }
    lua_rawseti(L, -2, 0);
    for (;;) {
        eKind = tok.Next();
        if (eKind == CLuaXmlTokenizer::TOKEN_TEXT) {
            setAttribute(L, tok.Text());
        } else if (eKind == CLuaXmlTokenizer::TOKEN_OPEN) {
            continue;  // cannot arise inside a tag; ignored like any non-attribute
        } else {
            return eKind;
        }
    }
}

int tokenizerGc(lua_State* L) {
    static_cast<CLuaXmlTokenizer*>(lua_touserdata(L, 1))->~CLuaXmlTokenizer();
    return 0;
}

// Parses with the tokenizer held at stack index 1; elements lie above it, the top
// one current. Returns the number of elements left on the stack.
int parse(lua_State* L, CLuaXmlTokenizer& tok) {
    const int kBase = 1;
    for (;;) {
        CLuaXmlTokenizer::TokenKind eKind = tok.Next();
        int nCurrent = lua_gettop(L) > kBase ? lua_gettop(L) : 0;
        if (eKind == CLuaXmlTokenizer::TOKEN_END) break;
        if (eKind == CLuaXmlTokenizer::TOKEN_OPEN) {
            // Nesting beyond what the Lua stack can hold ends the parse leniently.
            if (!lua_checkstack(L, 8)) break;
            pushElement(L, nCurrent);
            CLuaXmlTokenizer::TokenKind eEnd = readOpeningTag(L, tok);
            if (eEnd == CLuaXmlTokenizer::TOKEN_END) break;
            if (eEnd == CLuaXmlTokenizer::TOKEN_CLOSE) {
                if (lua_gettop(L) <= kBase + 1) break;
                lua_pop(L, 1);
            }
        } else if (eKind == CLuaXmlTokenizer::TOKEN_TEXT) {
            if (nCurrent == 0) continue;
            pushDecoded(L, tok.Text());
            lua_rawseti(L, nCurrent, (int)lua_objlen(L, nCurrent) + 1);
        } else if (eKind == CLuaXmlTokenizer::TOKEN_CLOSE) {
            if (lua_gettop(L) <= kBase + 1) break;
            lua_pop(L, 1);
        }
    }
    return lua_gettop(L) - kBase;
}

// Parses the bytes with a tokenizer owned by a Lua userdata, so that a Lua error
// raised while the tables are built still frees it.
int evalBytes(lua_State* L, const char* pText, size_t uSize) {
    void* pBlock = lua_newuserdata(L, sizeof(CLuaXmlTokenizer));
    CLuaXmlTokenizer* pTok = new (pBlock) CLuaXmlTokenizer(pText, uSize);
    if (luaL_newmetatable(L, kTokenizerMeta)) {
        lua_pushcfunction(L, tokenizerGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    lua_replace(L, 1);
    lua_settop(L, 1);
    int nResults = parse(L, *pTok);
    lua_remove(L, 1);
    return nResults;
}

// ===== module functions =====

int xmlEval(lua_State* L) {
    size_t uSize = 0;
    const char* pText = luaL_checklstring(L, 1, &uSize);
    return evalBytes(L, pText, uSize);
}

// Reads the whole file into a Lua string at stack index 2; false when it cannot be opened.
bool readFile(lua_State* L, const char* pszPath) {
    FILE* pFile = fopen(pszPath, "r");
    if (pFile == nullptr) return false;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    char buf[LUAL_BUFFERSIZE];
    size_t uRead;
    while ((uRead = fread(buf, 1, sizeof buf, pFile)) > 0) luaL_addlstring(&b, buf, uRead);
    fclose(pFile);
    luaL_pushresult(&b);
    return true;
}

int xmlLoad(lua_State* L) {
    const char* pszPath = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (!readFile(L, pszPath)) {
        return luaL_error(L, "LuaXml ERROR: \"%s\" file error or file not found!", pszPath);
    }
    size_t uSize = 0;
    const char* pText = lua_tolstring(L, 2, &uSize);
    return evalBytes(L, pText, uSize);
}

int xmlEncode(lua_State* L) {
    if (lua_gettop(L) != 1) return 0;
    size_t uLen = 0;
    const char* p = luaL_checklstring(L, 1, &uLen);
    std::string s = encodeText(p, uLen);
    lua_pushlstring(L, s.data(), s.size());
    return 1;
}

const luaL_Reg kFunctions[] = {{"load", xmlLoad}, {"eval", xmlEval}, {"encode", xmlEncode}, {nullptr, nullptr}};

}  // namespace

int luaopen_xml(lua_State* L) {
    luaL_register(L, "xml", kFunctions);
    return 1;
}

// Double dispatch over the engine's value and container objects, and the
// pretty printer that renders such a tree as indented text.
#pragma once

#include <string>

namespace e2d {

class CCObject;
class CCBool;
class CCInteger;
class CCFloat;
class CCDouble;
class CCString;
class CCArray;
class CCDictionary;
class CCSet;

class CCDataVisitor {
public:
    virtual ~CCDataVisitor() {}

    // Any object without a visit of its own type.
    virtual void visitObject(const CCObject* p) = 0;

    // Each defaults to visitObject.
    virtual void visit(const CCBool* p);
    virtual void visit(const CCInteger* p);
    virtual void visit(const CCFloat* p);
    virtual void visit(const CCDouble* p);
    virtual void visit(const CCString* p);
    virtual void visit(const CCArray* p);
    virtual void visit(const CCDictionary* p);
    virtual void visit(const CCSet* p);
};

class CCPrettyPrinter : public CCDataVisitor {
public:
    explicit CCPrettyPrinter(int indentLevel = 0);

    virtual void clear();
    virtual std::string getResult();
    // The nesting depth; the indent is one tab per level.
    void setIndentLevel(int indentLevel);

    void visitObject(const CCObject* p) override;
    void visit(const CCBool* p) override;
    void visit(const CCInteger* p) override;
    void visit(const CCFloat* p) override;
    void visit(const CCDouble* p) override;
    void visit(const CCString* p) override;
    void visit(const CCArray* p) override;
    void visit(const CCDictionary* p) override;
    void visit(const CCSet* p) override;

private:
    // Renders one child with a printer one level deeper and appends its text.
    void appendChild(CCObject* pChild);
    // Newline, indent and the opening tag; then one level deeper.
    void openTag(const char* pszTag);
    // Back one level; newline, indent and the closing tag.
    void closeTag(const char* pszTag);

    int m_nIndentLevel;
    std::string m_strIndent;
    std::string m_strResult;
};

}  // namespace e2d

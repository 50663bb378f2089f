// Owned XML nodes: children allocated through IVxMemery, attributes in document order.
#include "CVxXmlDoc.h"
#include "IVxMemery.h"

CVxXmlNode::CVxXmlNode(const StringT<char>& strName, const StringT<char>& strValue)
    : m_pParent(nullptr), m_nType(VX_XML_ELEMENT), m_bInDocBlock(false), m_strName(strName), m_strValue(strValue) {}

CVxXmlNode::~CVxXmlNode() { RemoveAllChildren(); }

// Nodes placed in a document's node block only have their destructor run, because their storage
// belongs to that block and is freed with the document. All other nodes go through the generic
// VxDelete. A null node is ignored.
void VxDelete(CVxXmlNode* pNode) {
    if (!pNode) return;
    if (pNode->m_bInDocBlock) pNode->~CVxXmlNode();
    else VxDelete<CVxXmlNode>(pNode);
}

// The child is owned by this node and destroyed by RemoveAllChildren. If the allocation fails,
// this returns null and leaves the child list unchanged.
CVxXmlNode* CVxXmlNode::AddChild(const StringT<char>& strName, const StringT<char>& strValue) {
    CVxXmlNode* pChild = VX_NEW(CVxXmlNode, strName, strValue);
    if (!pChild) return nullptr;
    pChild->m_pParent = this;
    m_vecChildren.push_back(pChild);
    return pChild;
}

// Each child's destructor calls RemoveAllChildren in turn, so a whole subtree goes depth first.
// Block storage is only destroyed here, not freed.
void CVxXmlNode::RemoveAllChildren() {
    for (CVxXmlNode* pChild : m_vecChildren) {
        // A node of a parse is exactly a CVxXmlNode: its destructor is called directly.
        if (pChild && pChild->m_bInDocBlock) pChild->CVxXmlNode::~CVxXmlNode();
        else VX_DELETE(pChild);
    }
    m_vecChildren.clear();
}

void CVxXmlNode::AddAttribute(const StringT<char>& strName, const StringT<char>& strValue) {
    // No duplicate check is made; GetAttribute returns the first attribute with a matching name.
    m_vecAttributes.push_back(Attribute(strName, strValue));
}

StringT<char> CVxXmlNode::GetAttribute(const StringT<char>& strName) const {
    for (const Attribute& attr : m_vecAttributes)
        if (attr.first == strName) return attr.second;
    // A missing attribute and an empty value both yield an empty string.
    return StringT<char>();
}

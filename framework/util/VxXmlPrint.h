// The save layout written straight from the owned tree into one growing buffer.
#pragma once
#include <cstddef>

class CVxXmlNode;

enum EVxXmlPrint {
    VX_XML_PRINTED = 0,  // the text is in the buffer
    VX_XML_NO_MEMORY,    // the buffer could not grow (the caller logs it)
    VX_XML_IRREGULAR,    // a name or markup text the layout pass reads differently: print it the long way
};

// Writes the text the library's indented print followed by VxXmlBreakAttributes gives
// for the subtree of pNode (a document prints its children), into a block from
// IVxMemery. On VX_XML_PRINTED *ppText holds uSize bytes that the caller frees with
// VX_FREE; otherwise nothing is left allocated and *puSize is the size wanted when the
// buffer could not grow.
EVxXmlPrint VxXmlPrintTree(const CVxXmlNode& node, char** ppText, size_t* puSize);

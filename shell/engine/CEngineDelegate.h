// CEngineDelegate: plugs the framework into the engine. It installs the file-utilities
// delegate that serves every engine file read from the resource packages and their
// disk overlay, and offers the scripts three resource queries.
#pragma once

#include "StringT.h"
#include "TSingleton.h"
#include "support/CCFileUtils.h"

// Answers the engine's path, existence and data questions from the resource packages.
class CFileUtilsImpl : public e2d::CCFileUtilsDelegate {
public:
    // The name unchanged: every engine path is a resource path.
    const char* fullPathForFilename(const char* pszFileName) override;
    bool isFileExist(const char* pszFilePath) override;
    // The whole resource in a new[] buffer, or null (logged) when missing, empty or unreadable.
    unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) override;
};

class CEngineDelegate : public TSingleton<CEngineDelegate> {
public:
    // Installs the file-utilities delegate (a static object that stays installed)
    // and the sprite-create delegate.
    CEngineDelegate();
    // Removes the sprite-create delegate.
    ~CEngineDelegate();

    // True when the resource exists (disk overlay or packages).
    static bool isFileExist(const char* pszName);
    // The sprite sheet the sprite map names for the sprite; empty when none.
    static StringT<char> getSpriteMap(const char* pszName);
    // Full path of the texture a sprite-sheet plist names; empty when it names none
    // or the plist cannot be read (logged).
    static StringT<char> getTexturePath(const char* pszPlist);

    // The one file-utilities delegate of the program.
    static CFileUtilsImpl& FileUtilsDelegate();
};

// The shell's named string variables: 27 system and 4 user variables, part of each
// table saved in an XML file under "<Documents>/var/", with delayed values that are
// written in place of the current ones and so take effect at the next load.
#pragma once
#include <map>
#include <vector>
#include "StringT.h"
#include "TSingleton.h"

// System variable ids (positions in the system table).
enum {
    GV_SCREENWIDTH = 0,
    GV_SCREENHEIGHT = 1,
    GV_RESPATH = 2,
    GV_DOCPATH = 3,
    GV_OPERATORPATH = 4,
    GV_PATCHPATH = 5,
    GV_VERSION = 6,
    GV_LOGIN_SERVER = 7,
    GV_RES_VER = 8,
    GV_PRG_VER = 9,
    GV_RESTMP_VER = 10,
    GV_PRGTMP_VER = 11,
    GV_DEVICE_NAME = 12,
    GV_PKG_IDENTIFIER = 13,
    GV_SHOW_OTHER = 14,
    GV_CLOSE_MUSIC = 15,
    GV_CLOSE_SOUND = 16,
    GV_SOUNDVAL = 17,
    GV_MUSICVAL = 18,
    GV_KEEP_SCREEN_ON = 19,
    GV_APP_ORDER = 20,
    GV_BUY_USERINFO = 21,
    GV_DEVICE_TOKENID = 22,
    GV_MISC = 23,
    GV_EXE_VER = 24,
    GV_DEVICE_VER = 25,
    GV_IDFV = 26,
};

// User variable ids (positions in the user table).
enum {
    UV_NEWER = 0,
    UV_GUIDE = 1,
    UV_DRAMA = 2,
    UV_MISC = 3,
};

class CVariableSystem : public TSingleton<CVariableSystem> {
public:
    // One variable's descriptor; its id is its position in the table.
    struct VAR_INFO {
        unsigned char ucSave;       // 1: written to the file
        unsigned char ucImmediate;  // 1: a set changes the current value at once
        VxString strName;           // attribute name in the file
    };
    // One table. Ids are 8-bit keys of the value maps (an id above 255 wraps).
    struct VAR_PARAM_INFO {
        std::vector<VAR_INFO> vecInfo;
        std::map<unsigned char, VxString> mapValue;
        std::map<unsigned char, VxString> mapDelay;
        void Reset();  // empties both value maps
    };

    CVariableSystem();   // both tables without values
    ~CVariableSystem();  // saves the system table to "Variable.xml"

    // Sets GV_DOCPATH, makes "<docPath>var/" and loads "Variable.xml"; returns 1.
    int Init(const VxString& strDocPath);

    void SetSysVariable(int nId, const VxString& strValue);
    void SetUsrVariable(int nId, const VxString& strValue);
    bool GetSysVariable(int nId, VxString& strOut) const;  // false (out untouched) without a value
    bool GetUsrVariable(int nId, VxString& strOut) const;
    VxString GetSysVariable(int nId) const;  // empty without a value
    VxString GetUsrVariable(int nId) const;
    void SetSysVarDelay(int nId, const VxString& strValue);  // no range check
    void SetUsrVarDelay(int nId, const VxString& strValue);
    bool GetSysVarDelay(int nId, VxString& strOut) const;
    bool GetUsrVarDelay(int nId, VxString& strOut) const;
    VxString GetSysVarDelay(int nId) const;
    VxString GetUsrVarDelay(int nId) const;

    int LoadSysVariable();                         // from "Variable.xml"; 1
    int SaveSysVariable();                         // to "Variable.xml"; 0 when the write failed
    int LoadUsrVariable(const VxString& strFile);  // 1
    int SaveUsrVariable(const VxString& strFile);  // 1 for an empty name; 0 when the write failed
    void Reset();                                  // clears the user table's values

private:
    static void Set(VAR_PARAM_INFO& table, int nId, const VxString& strValue);
    static bool Lookup(const std::map<unsigned char, VxString>& mapValues, int nId, VxString& strOut);
    static VxString ValueOf(const std::map<unsigned char, VxString>& mapValues, int nId);  // "" when missing
    VxString FilePath(const VxString& strFile) const;
    int Load(const VxString& strFile, VAR_PARAM_INFO& table);
    int Save(const VxString& strFile, const VAR_PARAM_INFO& table);

    VAR_PARAM_INFO m_sysParam;
    VAR_PARAM_INFO m_usrParam;
};

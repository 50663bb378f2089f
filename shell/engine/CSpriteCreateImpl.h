// CSpriteCreateImpl: the engine's sprite-create delegate: a name that is not a
// resource file but is listed in the sprite map becomes a sprite from its sheet.
#pragma once

#include "sprites/CCSprite.h"

class CSpriteCreateImpl : public e2d::CCSpriteCreateDelegate {
public:
    // Autoreleased sprite of the frame, loading the mapped sheet on first use; null
    // for resource files, names the map does not list and frames the sheet lacks.
    e2d::CCSprite* createSprite(const char* pszFileName) override;

    // The one delegate of the program (a static object).
    static CSpriteCreateImpl& Instance();
};

// CCEditBox: settings kept and forwarded, the Lua handler, the keyboard's overlap.
#include "gui/CCEditBox.h"

#include "gui/CCEditBoxImplLinux.h"
#include "platform/CCCommon.h"
#include "script/CCScriptSupport.h"

namespace e2d {
namespace extension {

namespace {
// The overlap test lowers the box's bottom by this much.
constexpr float kKeyboardOverlapMargin = 4.0f;
}  // namespace

// A font size of -1 means none set yet: setFontName and setPlaceholderFontName forward to the
// implementation only once a size is known.
CCEditBox::CCEditBox()
    : m_pEditBoxImpl(nullptr),
      m_eEditBoxInputMode(kEditBoxInputModeSingleLine),
      m_eEditBoxInputFlag(kEditBoxInputFlagInitialCapsAllCharacters),
      m_nFontSize(-1),
      m_nPlaceholderFontSize(-1),
      m_colText(ccWHITE),
      m_colPlaceHolder(ccc3(166, 166, 166)),
      m_nMaxLength(0),
      m_fAdjustHeight(0.0f),
      m_nScriptEditBoxHandler(0) {}

CCEditBox::~CCEditBox() {
    // Cleared first: the implementation's end may still bring keyboard notifications.
    CCEditBoxImpl* pImpl = m_pEditBoxImpl;
    m_pEditBoxImpl = nullptr;
    delete pImpl;
    // The Lua handler is released after the implementation is gone.
    unregisterScriptEditBoxHandler();
}

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg, CCScale9Sprite* pPressed9SpriteBg,
                             CCScale9Sprite* pDisabled9SpriteBg) {
    CCEditBox* pRet = new CCEditBox();
    // A failed box was never autoreleased, so it is deleted outright.
    if (!pRet->initWithSizeAndBackgroundSprite(size, pNormal9SpriteBg)) {
        delete pRet;
        return nullptr;
    }
    if (pPressed9SpriteBg) pRet->setBackgroundSpriteForState(pPressed9SpriteBg, CCControlStateHighlighted);
    if (pDisabled9SpriteBg) pRet->setBackgroundSpriteForState(pDisabled9SpriteBg, CCControlStateDisabled);
    // Autoreleased only after the extra state backgrounds are set, on success.
    pRet->autorelease();
    return pRet;
}

// Returns the Linux implementation unconditionally; being virtual, a subclass may return another
// or null.
CCEditBoxImpl* CCEditBox::createEditBoxImpl() { return new CCEditBoxImplLinux(this); }

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg) {
    // A box that already has an implementation is refused, so the initialiser takes effect once.
    if (m_pEditBoxImpl || !initWithBackgroundSprite(pNormal9SpriteBg)) return false;
    CCEditBoxImpl* pImpl = createEditBoxImpl();
    // On failure the member stays null, and every forwarding method below then only stores its
    // value.
    if (!pImpl || !pImpl->initWithEditSize(size)) {
        CCLog("CCEditBox: no text field could be made");
        delete pImpl;
        return false;
    }
    // Stored only after the implementation initialised, so the calls below that forward reach a
    // working field.
    m_pEditBoxImpl = pImpl;
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    // This goes through this class's override, so the new implementation gets the origin too.
    setPosition(CCPoint(0, 0));
    // Registered for touch up inside despite the action's name, so the keyboard opens when a touch
    // ends on the box.
    addTargetWithActionForControlEvents(this, cccontrol_selector(CCEditBox::touchDownAction),
                                        CCControlEventTouchUpInside);
    return true;
}

void CCEditBox::touchDownAction(CCObject*, CCControlEvent) {
    if (m_pEditBoxImpl) m_pEditBoxImpl->openKeyboard();
}

// ===== the Lua handler =====

void CCEditBox::registerScriptEditBoxHandler(int handler) {
    // The old handler is released first, so registering twice leaves only the new one held.
    unregisterScriptEditBoxHandler();
    m_nScriptEditBoxHandler = handler;
}

void CCEditBox::unregisterScriptEditBoxHandler() {
    // Zero marks no handler.
    if (m_nScriptEditBoxHandler == 0) return;
    if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        pEngine->removeScriptHandler(m_nScriptEditBoxHandler);
    }
    // Cleared even when no script engine is present to release it.
    m_nScriptEditBoxHandler = 0;
}

// ===== text and settings =====

void CCEditBox::setText(const char* pText) {
    if (!pText) return;
    m_strText = pText;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setText(pText);
}

// Read from the implementation, not from m_strText.
const char* CCEditBox::getText() { return m_pEditBoxImpl ? m_pEditBoxImpl->getText() : ""; }

void CCEditBox::setFont(const char* pFontName, int fontSize) {
    if (!pFontName) return;
    m_strFontName = pFontName;
    m_nFontSize = fontSize;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setFont(pFontName, fontSize);
}

void CCEditBox::setFontName(const char* pFontName) {
    if (!pFontName) return;
    m_strFontName = pFontName;
    // Without a size only the name is stored; a later setFontSize forwards both.
    if (m_pEditBoxImpl && m_nFontSize != -1) m_pEditBoxImpl->setFont(pFontName, m_nFontSize);
}

void CCEditBox::setFontSize(int fontSize) {
    m_nFontSize = fontSize;
    // Without a name only the size is stored; a later setFontName forwards both.
    if (m_pEditBoxImpl && !m_strFontName.empty()) m_pEditBoxImpl->setFont(m_strFontName.c_str(), fontSize);
}

void CCEditBox::setFontColor(const ccColor3B& color) {
    m_colText = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setFontColor(color);
}

void CCEditBox::setPlaceholderFont(const char* pFontName, int fontSize) {
    if (!pFontName) return;
    m_strPlaceholderFontName = pFontName;
    m_nPlaceholderFontSize = fontSize;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceholderFont(pFontName, fontSize);
}

void CCEditBox::setPlaceholderFontName(const char* pFontName) {
    if (!pFontName) return;
    m_strPlaceholderFontName = pFontName;
    if (m_pEditBoxImpl && m_nPlaceholderFontSize != -1) m_pEditBoxImpl->setPlaceholderFont(pFontName, m_nPlaceholderFontSize);
}

void CCEditBox::setPlaceholderFontSize(int fontSize) {
    m_nPlaceholderFontSize = fontSize;
    if (m_pEditBoxImpl && !m_strPlaceholderFontName.empty()) {
        m_pEditBoxImpl->setPlaceholderFont(m_strPlaceholderFontName.c_str(), fontSize);
    }
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color) {
    m_colPlaceHolder = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceholderFontColor(color);
}

void CCEditBox::setPlaceHolder(const char* pText) {
    if (!pText) return;
    m_strPlaceHolder = pText;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceHolder(pText);
}

void CCEditBox::setInputMode(EditBoxInputMode inputMode) {
    m_eEditBoxInputMode = inputMode;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputMode(inputMode);
}

void CCEditBox::setInputFlag(EditBoxInputFlag inputFlag) {
    m_eEditBoxInputFlag = inputFlag;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputFlag(inputFlag);
}

void CCEditBox::setReturnType(KeyboardReturnType returnType) {
    // The return type is not stored, so one set before the initialiser is dropped.
    if (m_pEditBoxImpl) m_pEditBoxImpl->setReturnType(returnType);
}

void CCEditBox::setMaxLength(int maxLength) {
    m_nMaxLength = maxLength;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setMaxLength(maxLength);
}

// ===== node operations =====

void CCEditBox::setPosition(const CCPoint& pos) {
    // Each node operation updates the button first, then hands the same value to the
    // implementation.
    CCControlButton::setPosition(pos);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPosition(pos);
}

void CCEditBox::setVisible(bool visible) {
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::setContentSize(const CCSize& size) {
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setAnchorPoint(const CCPoint& anchorPoint) {
    CCControlButton::setAnchorPoint(anchorPoint);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setAnchorPoint(anchorPoint);
}

void CCEditBox::visit() {
    CCControlButton::visit();
    if (m_pEditBoxImpl) m_pEditBoxImpl->visit();
}

void CCEditBox::onEnter() {
    CCControlButton::onEnter();
    if (m_pEditBoxImpl) m_pEditBoxImpl->onEnter();
}

void CCEditBox::onExit() {
    CCControlButton::onExit();
    // Leaving the scene takes the keyboard away rather than passing the exit on.
    if (m_pEditBoxImpl) m_pEditBoxImpl->closeKeyboard();
}

// ===== the keyboard =====

void CCEditBox::keyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    CCRect rect(0, 0, getContentSize().width, getContentSize().height);
    // Content rectangle in world coordinates, to compare with the keyboard's end frame.
    rect = CCRectApplyAffineTransform(rect, nodeToWorldTransform());
    // The whole rectangle moves down 4 with its height kept, so a keyboard ending just below the
    // box still counts as covering it.
    rect.origin.y -= kKeyboardOverlapMargin;
    // No overlap leaves m_fAdjustHeight as it was.
    if (!rect.intersectsRect(info.end)) return;
    // Keyboard top at 300 and lowered box bottom at 280 give a rise of 20.
    m_fAdjustHeight = info.end.getMaxY() - rect.getMinY();
    if (m_pEditBoxImpl) m_pEditBoxImpl->animateForKeyboard(info.duration, m_fAdjustHeight);
}

void CCEditBox::keyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    // The same distance, negated, undoes the last rise.
    if (m_pEditBoxImpl) m_pEditBoxImpl->animateForKeyboard(info.duration, -m_fAdjustHeight);
}

}  // namespace extension
}  // namespace e2d

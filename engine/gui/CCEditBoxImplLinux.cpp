// CCEditBoxImplLinux: the inactive labels, the settings on the field, the field's
// place on the surface.
#include "gui/CCEditBoxImplLinux.h"

#include <algorithm>

#include "gui/CCEditBoxFieldController.h"
#include "labels/CCLabelTTF.h"
#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"

namespace e2d {
namespace extension {

namespace {

const ccColor3B kPlaceholderGrey = {166, 166, 166};

// Maps the box's input mode to a keyboard type for the field; any mode not listed here gets the
// default keyboard.
CCKeyboardType keyboardFor(EditBoxInputMode mode) {
    switch (mode) {
        case kEditBoxInputModeEmailAddr: return kCCKeyboardTypeEmailAddress;
        case kEditBoxInputModeNumeric: return kCCKeyboardTypeNumbersAndPunctuation;
        case kEditBoxInputModePhoneNumber: return kCCKeyboardTypePhonePad;
        case kEditBoxInputModeUrl: return kCCKeyboardTypeURL;
        case kEditBoxInputModeDecimal: return kCCKeyboardTypeDecimalPad;
        default: return kCCKeyboardTypeDefault;
    }
}

// Maps the box's return type to a return key for the field; any type not listed here gets the
// default return key.
CCReturnKeyType returnKeyFor(KeyboardReturnType type) {
    switch (type) {
        case kKeyboardReturnTypeDone: return kCCReturnKeyDone;
        case kKeyboardReturnTypeSend: return kCCReturnKeySend;
        case kKeyboardReturnTypeSearch: return kCCReturnKeySearch;
        case kKeyboardReturnTypeGo: return kCCReturnKeyGo;
        default: return kCCReturnKeyDefault;
    }
}

// The anchor (0, 0.5) makes a position of (padding, height / 2) put the label's left edge at the
// padding and its middle on the box's middle line. The retain gives the impl a reference of its
// own next to the box's child reference, so the destructor both removes the label from the box and
// releases it.
CCLabelTTF* inactiveLabel(CCEditBox* pBox, const ccColor3B& color, bool bVisible) {
    CCLabelTTF* pLabel = CCLabelTTF::create("", "", 0.0f);
    pLabel->retain();
    pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    pLabel->setColor(color);
    pLabel->setVisible(bVisible);
    pBox->addChild(pLabel, CCEditBoxImplLinux::kLabelZOrder);
    return pLabel;
}

}  // namespace

// A max length of -1 is what getMaxLength reports until setMaxLength is called.
CCEditBoxImplLinux::CCEditBoxImplLinux(CCEditBox* pEditBox)
    : CCEditBoxImpl(pEditBox),
      m_pLabel(nullptr),
      m_pLabelPlaceHolder(nullptr),
      m_tContentSize(CCSizeZero),
      m_obPosition(CCPointZero),
      m_obAnchorPoint(CCPoint(0.5f, 0.5f)),
      m_pController(nullptr),
      m_nMaxTextLength(-1) {}

CCEditBoxImplLinux::~CCEditBoxImplLinux() {
    if (m_pController) {
        m_pController->detach();
        m_pController->release();
    }
    // Each label holds two references, the box's child one and the retain from inactiveLabel, so
    // it is removed from its parent and then released.
    for (CCLabelTTF* pLabel : {m_pLabel, m_pLabelPlaceHolder}) {
        if (!pLabel) continue;
        pLabel->removeFromParentAndCleanup(true);
        pLabel->release();
    }
}

bool CCEditBoxImplLinux::initWithEditSize(const CCSize& size) {
    // A second call fails once a controller exists, and no field can be made without the surface
    // view. The frame is in surface pixels: a 200×40 box at scale 2 gives a 400×80 frame, placed
    // later by adjustTextFieldPosition.
    if (m_pController || !CCGLSurfaceView::sharedView()) return false;
    const CCEGLView* pGLView = CCEGLView::sharedOpenGLView();
    const CCRect frame(0, 0, size.width * pGLView->getScaleX(), size.height * pGLView->getScaleY());
    m_pController = CCEditBoxFieldController::create(frame, this);
    if (!m_pController) return false;
    // The labels take their font from the controller's field, so they come after it;
    // setContentSize comes last because it positions the labels.
    initInactiveLabels(size);
    setContentSize(size);
    return true;
}

void CCEditBoxImplLinux::initInactiveLabels(const CCSize& size) {
    const std::string strDefaultFont = m_pController->getTextField()->getFontName();
    m_pLabel = inactiveLabel(m_pEditBox, ccWHITE, false);
    m_pLabelPlaceHolder = inactiveLabel(m_pEditBox, kPlaceholderGrey, true);
    // The starting font size is two thirds of the box height, truncated: a 40-point box gives 26.
    const int nSize = static_cast<int>(size.height * 2 / 3);
    setFont(strDefaultFont.c_str(), nSize);
    setPlaceholderFont(strDefaultFont.c_str(), nSize);
}

// ===== settings on the field =====

void CCEditBoxImplLinux::setFont(const char* pFontName, int fontSize) {
    if (!m_pController || !pFontName) return;
    // The field is sized in surface pixels (points times the X scale), while the labels keep the
    // size in points because they are drawn inside the scene.
    const float fPixels = fontSize * CCEGLView::sharedOpenGLView()->getScaleX();
    m_pController->getTextField()->setFont(pFontName, fPixels);
    for (CCLabelTTF* pLabel : {m_pLabel, m_pLabelPlaceHolder}) {
        pLabel->setFontName(pFontName);
        pLabel->setFontSize(static_cast<float>(fontSize));
    }
}

void CCEditBoxImplLinux::setFontColor(const ccColor3B& color) {
    if (!m_pController) return;
    // Each colour byte becomes a 0–1 float with full alpha, so 255 becomes 1.0. Only the text
    // label follows this colour; the placeholder label has its own setter.
    m_pController->getTextField()->setTextColor(ccc4f(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1));
    m_pLabel->setColor(color);
}

void CCEditBoxImplLinux::setPlaceholderFontColor(const ccColor3B& color) {
    if (m_pLabelPlaceHolder) m_pLabelPlaceHolder->setColor(color);
}

void CCEditBoxImplLinux::setInputMode(EditBoxInputMode inputMode) {
    if (m_pController) m_pController->getTextField()->setKeyboardType(keyboardFor(inputMode));
}

void CCEditBoxImplLinux::setInputFlag(EditBoxInputFlag inputFlag) {
    if (!m_pController) return;
    CCTextInputField* pField = m_pController->getTextField();
    // Each call sets one property and clears none, so a password flag followed by a capitalisation
    // flag leaves secure entry on.
    switch (inputFlag) {
        case kEditBoxInputFlagPassword: pField->setSecureTextEntry(true); break;
        case kEditBoxInputFlagSensitive: pField->setAutocorrectionType(kCCTextAutocorrectionNo); break;
        case kEditBoxInputFlagInitialCapsWord:
            pField->setAutocapitalizationType(kCCTextAutocapitalizationWords);
            break;
        case kEditBoxInputFlagInitialCapsSentence:
            pField->setAutocapitalizationType(kCCTextAutocapitalizationSentences);
            break;
        case kEditBoxInputFlagInitialCapsAllCharacters:
            pField->setAutocapitalizationType(kCCTextAutocapitalizationAllCharacters);
            break;
        default: break;
    }
}

void CCEditBoxImplLinux::setReturnType(KeyboardReturnType returnType) {
    if (m_pController) m_pController->getTextField()->setReturnKeyType(returnKeyFor(returnType));
}

bool CCEditBoxImplLinux::isInEditState() { return m_pController && m_pController->isEditState(); }

// ===== text =====

void CCEditBoxImplLinux::setText(const char* pText) {
    if (!m_pController || !pText) return;
    CCTextInputField* pField = m_pController->getTextField();
    // When the field refuses the text, it is set to empty so that the previous text does not
    // remain.
    if (!pField->setText(pText)) pField->setText("");
    // While the field is shown it draws the text itself, so the labels are refreshed only while it
    // is hidden.
    if (!pField->isHidden()) return;
    setInactiveText(pField->getText().c_str());
    const bool bHasText = !pField->getText().empty();
    m_pLabel->setVisible(bHasText);
    m_pLabelPlaceHolder->setVisible(!bHasText);
}

const char* CCEditBoxImplLinux::getText() { return m_pController ? m_pController->getTextField()->getText().c_str() : ""; }

void CCEditBoxImplLinux::setPlaceHolder(const char* pText) {
    if (!m_pController || !pText) return;
    m_pController->getTextField()->setPlaceholder(pText);
    // The placeholder goes to the field, which shows it while editing, and to the label, which
    // shows it otherwise.
    m_pLabelPlaceHolder->setString(pText);
}

std::string CCEditBoxImplLinux::inactiveString(const std::string& text, const std::string& fieldText, bool bSecure) {
    // Without secure entry the result is fieldText, and text is ignored. With it, text only sets
    // the count: "abc" gives three marks, each three bytes, which the reserve covers exactly.
    if (!bSecure) return fieldText;
    std::string dots;
    dots.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) dots += "\xE2\x97\x8F";  // U+25CF
    return dots;
}

void CCEditBoxImplLinux::setInactiveText(const char* pText) {
    CCTextInputField* pField = m_pController->getTextField();
    m_pLabel->setString(inactiveString(pText, pField->getText(), pField->isSecureTextEntry()).c_str());
    // The label is limited to the box width less both paddings, so a 100-point box allows 90. A
    // box narrower than 10 allows 0. Shrinking the texture rect crops the text on the right
    // instead of scaling it.
    const float fMaxWidth = std::max(m_tContentSize.width - 2 * kLabelPadding, 0.0f);
    CCRect rect = m_pLabel->getTextureRect();
    if (rect.size.width > fMaxWidth) {
        rect.size.width = fMaxWidth;
        m_pLabel->setTextureRect(rect);
    }
}

// ===== the keyboard =====

void CCEditBoxImplLinux::animateForKeyboard(float duration, float distance) {
    if (!m_pController) return;
    // The view is moved up only while editing, but a move down (negative distance) always goes
    // through, so a view raised for the keyboard can return after editing has ended.
    if (m_pController->isEditState() || distance < 0.0f) {
        m_pController->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
    }
}

void CCEditBoxImplLinux::openKeyboard() {
    if (!m_pController) return;
    // The field is placed before it is shown, and both labels are hidden so the text is not drawn
    // twice.
    adjustTextFieldPosition();
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder->setVisible(false);
    m_pController->getTextField()->setHidden(false);
    m_pController->openKeyboard();
}

void CCEditBoxImplLinux::closeKeyboard() {
    if (m_pController) m_pController->closeKeyboard();
}

void CCEditBoxImplLinux::onEditingEnded() {
    CCTextInputField* pField = m_pController->getTextField();
    pField->setHidden(true);
    const bool bHasText = !pField->getText().empty();
    m_pLabel->setVisible(bHasText);
    m_pLabelPlaceHolder->setVisible(!bHasText);
    // With no text the placeholder label shows and the text label keeps its old string, which
    // stays hidden.
    if (bHasText) setInactiveText(pField->getText().c_str());
}

void CCEditBoxImplLinux::followBox() {
    // The box counts as shown only if it is running and it and every ancestor up to the root are
    // visible; the loop stops at the first invisible node.
    bool bShown = m_pEditBox->isRunning();
    for (CCNode* pNode = m_pEditBox; bShown && pNode; pNode = pNode->getParent()) bShown = pNode->isVisible();
    if (!bShown) {
        closeKeyboard();
        return;
    }
    adjustTextFieldPosition();
}

// ===== the field's place =====

void CCEditBoxImplLinux::setPosition(const CCPoint& pos) {
    m_obPosition = pos;
    adjustTextFieldPosition();
}

void CCEditBoxImplLinux::setAnchorPoint(const CCPoint& anchorPoint) {
    m_obAnchorPoint = anchorPoint;
    // The field is placed from the box's world transform, so going through setPosition re-places
    // it for the new anchor.
    setPosition(m_obPosition);
}

void CCEditBoxImplLinux::setContentSize(const CCSize& size) {
    m_tContentSize = size;
    if (!m_pController) return;
    // Both labels share one spot, the padding from the left edge at half height. The controller
    // gets the size in surface pixels.
    const CCPoint labelPos(kLabelPadding, size.height / 2);
    m_pLabel->setPosition(labelPos);
    m_pLabelPlaceHolder->setPosition(labelPos);
    const CCEGLView* pGLView = CCEGLView::sharedOpenGLView();
    m_pController->setContentSize(CCSize(size.width * pGLView->getScaleX(), size.height * pGLView->getScaleY()));
}

void CCEditBoxImplLinux::onEnter() {
    adjustTextFieldPosition();
    // On entering the stage the field is re-placed and the text label is refreshed, but only when
    // there is text to show.
    if (m_pController && !m_pController->getTextField()->getText().empty()) {
        setInactiveText(m_pController->getTextField()->getText().c_str());
    }
}

void CCEditBoxImplLinux::adjustTextFieldPosition() {
    CCGLSurfaceView* pSurface = CCGLSurfaceView::sharedView();
    if (!m_pController || !pSurface) return;
    // The box's rectangle goes to world points with y upward, then to GL pixels through the scale
    // and viewport. It is then flipped against the surface height because the field's y runs down
    // from the top. For a world rect at (10, 20) of size 100×40, scale 2, viewport origin 0 and
    // surface height 960: x = 20, yGL = 120, y = 840.
    const CCSize size = m_pEditBox->getContentSize();
    const CCRect rect =
        CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), m_pEditBox->nodeToWorldTransform());
    const CCEGLView* pGLView = CCEGLView::sharedOpenGLView();
    const CCRect& viewport = pGLView->getViewPortRect();
    const float x = rect.origin.x * pGLView->getScaleX() + viewport.origin.x;
    const float yGL = (rect.origin.y + rect.size.height) * pGLView->getScaleY() + viewport.origin.y;
    m_pController->setPosition(CCPoint(x, static_cast<float>(pSurface->getHeight()) - yGL));
}

}  // namespace extension
}  // namespace e2d

# Every type name the extension module registers, in its order of registration. Ten of
# them are the engine module's already; registering them again changes nothing.
set(RZ_EXTENDS_TYPE_ORDER
  CCPoint CCBSelectorResolver CCBMemberVariableAssigner CCTableViewCellEx CCScrollViewExDelegate CCNode
  CCTableViewCell CCNodeLoaderLibraryProxy CCTableViewVerticalFillOrder CCNodeLoaderLibrary
  CCTableViewDataSource CCObject CCTableView CCBAnimationManagerDelegate CCBAnimationManagerDelegateProxy
  CCNodeLoader CCSize CCBLayerLoaderProxy CCNodeLoaderListener CCGLProgramProxy CCTableViewProxy
  CCBLayerProxy CCTableViewEx CCGLProgram CCScale9Sprite CCTableViewDelegate CCBReader CCScene
  CCBAnimationManager CCLayerLoader CCLayer CCScrollViewEx)

// Fixed-function style matrix module: the process-wide model-view, projection and
// texture stacks with push, pop, load and multiply. Main (GL) thread only.
#pragma once
#include "kmmath/kmMat4.h"
#include "kmmath/kmMat4Stack.h"
#include "kmmath/kmNeonMat4.h"

#define KM_GL_MODELVIEW 0x1700
#define KM_GL_PROJECTION 0x1701
#define KM_GL_TEXTURE 0x1702

typedef unsigned int kmGLEnum;

// Every function below except kmGLPopMatrix and kmGLFreeAll first sets the module
// up when needed: three stacks holding one identity each, model-view current.

// Makes the stack of mode current; another mode is reported and changes nothing.
void kmGLMatrixMode(kmGLEnum mode);
// Pushes a copy of the current top onto the current stack.
inline void kmGLPushMatrix(void);
// Pops the current stack.
inline void kmGLPopMatrix(void);
// Current top = identity.
void kmGLLoadIdentity(void);
// Current top = copy of m.
void kmGLLoadMatrix(const kmMat4* m);
// Current top = top x m.
inline void kmGLMultMatrix(const kmMat4* m);
// Current top = top x translation.
void kmGLTranslatef(float x, float y, float z);
// Current top = top x rotation of angle degrees about (x, y, z).
void kmGLRotatef(float angle, float x, float y, float z);
// Current top = top x scaling.
void kmGLScalef(float x, float y, float z);
// Current top = top x the 2D affine transform (a, b, c, d, tx, ty) widened to 4 x 4
// with z as its z translation: what a scene node applies, without the zero terms.
void kmGLMultAffine(float a, float b, float c, float d, float tx, float ty, float z);
// kmGLPushMatrix and kmGLMultAffine in one step.
void kmGLPushMultAffine(float a, float b, float c, float d, float tx, float ty, float z);
// out = copy of the top of mode's stack; another mode leaves out untouched.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);
// Frees the three stacks; the next use starts over from identities.
void kmGLFreeAll(void);

// ---- Push, multiply and pop run around every drawn node: their common paths are inline.

// The current mode's stack; null until the module is set up and after kmGLFreeAll.
// Only the functions of this module change it.
extern km_mat4_stack* kmGLActiveStack;

// The out-of-line rest of each: setting the module up, an empty stack, m being the top.
void kmGLPushMatrixSlow(void);
void kmGLPopMatrixUnset(void);
void kmGLMultMatrixSlow(const kmMat4* m);

inline void kmGLPushMatrix(void) {
    km_mat4_stack* stack = kmGLActiveStack;
    if (stack && stack->top) km_mat4_stack_add(stack, stack->top);
    else kmGLPushMatrixSlow();
}

inline void kmGLPopMatrix(void) {
    if (km_mat4_stack* stack = kmGLActiveStack) km_mat4_stack_pop(stack);
    else kmGLPopMatrixUnset();
}

inline void kmGLMultMatrix(const kmMat4* m) {
    km_mat4_stack* stack = kmGLActiveStack;
    kmMat4* top = stack ? stack->top : nullptr;
    if (top && top != m) kmNeonMat4Mul(m->mat, top->mat, top->mat);
    else kmGLMultMatrixSlow(m);
}

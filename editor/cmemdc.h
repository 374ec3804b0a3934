#pragma once
// A drawing context that stands in for a target for one paint: drawing lands in an off-screen
// bitmap over the given area (the target's clip box when none), and destruction copies it to
// the target in one transfer. A printing target is drawn into directly.

#include "framework.h"

class CMemDC : public CDC {
public:
    CMemDC(CDC* pDC, const CRect* pRect = nullptr);
    ~CMemDC() override;

private:
    CBitmap m_offscreenBitmap;
    CBitmap* m_savedBitmap;
    CDC* m_targetDC;
    CRect m_rect;
    BOOL m_isMemDC;
};

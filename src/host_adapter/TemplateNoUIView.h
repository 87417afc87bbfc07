#pragma once

#include <memory>

#include "host_adapter/TemplateCustomUIInterface.h"
#include "sdk/CustomView.h"

/// The view that the library shows for the plug-in. It draws nothing: the editor has a window of its own.
class CTemplateNoUIView final : public CCustomView {
public:
    void SetCustomUI(ITemplateCustomUI* customUI) { m_pCustomUI = customUI; }

    void SetRect(const ERect& rect) override {
        if (m_pCustomUI) {
            m_pCustomUI->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        }
    }

private:
    ITemplateCustomUI* m_pCustomUI = nullptr;
};

inline std::unique_ptr<CCustomView> CreateTemplateNoUIView() {
    return std::make_unique<CTemplateNoUIView>();
}

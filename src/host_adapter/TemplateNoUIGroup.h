#pragma once

#include <memory>

#include "sdk/EffectGroup.h"

/// The product as the host sees it: nine channel formats, each offline and in real time.
class CTemplateNoUIGroup final : public CEffectGroup {
public:
    CTemplateNoUIGroup();

    bool Initialize() override;
    void CreateEffectTypes() override;
};

/// Null when it cannot be made.
std::unique_ptr<CEffectGroup> CreateTemplateNoUIGroup();

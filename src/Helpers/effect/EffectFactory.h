#pragma once

#include <memory>

#include "Helpers/effect/VXEffect.h"

/// Identifies the host (`VX_HostIdentify`) and makes the product's effect; null when that fails. The product
/// defines it.
std::unique_ptr<VXEffect> VX_CreateEffectInstance(HostCallback host);

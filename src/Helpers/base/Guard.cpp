#include "Helpers/base/Guard.h"

#include "Helpers/base/SourceStamp.h"

VX_SOURCE_STAMP();

void ReportCaughtException(const char* /*where*/) noexcept {}

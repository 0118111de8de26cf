#include "accessible_description.h"

#include "text.h"

#include <initguid.h>

#include <oleacc.h>

#include <string>

namespace win {

AccessibleDescriptions::AccessibleDescriptions()
{
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

AccessibleDescriptions::~AccessibleDescriptions()
{
    if (services_)
        services_->Release();
}

void AccessibleDescriptions::Set(HWND control, std::string_view text)
{
    if (!services_ || !control)
        return;
    const auto object = static_cast<DWORD>(OBJID_CLIENT);
    if (text.empty()) {
        const MSAAPROPID description = PROPID_ACC_DESCRIPTION;
        services_->ClearHwndProps(control, object, CHILDID_SELF, &description, 1);
    } else {
        services_->SetHwndPropStr(control, object, CHILDID_SELF, PROPID_ACC_DESCRIPTION, Widen(text).c_str());
    }
}

} // namespace win

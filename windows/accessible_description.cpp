/*
 * Lets a window's client area report a name, description and role of the program's choosing
 * through IAccessible. The setters go through OverridesOf, which on first use allocates a shared
 * Overrides, keeps a pointer to it in a window property and subclasses the window, so they have to
 * run on the window's own thread. When WM_GETOBJECT asks for the client area, Subclass wraps a
 * fresh standard object in an AccessibleObject that shares the same Overrides, so a later change
 * shows through objects already handed out. WM_NCDESTROY drops the window's share, and the data
 * goes with the last object still holding it.
 */
#include "accessible_description.h"

#include "text.h"

#include <commctrl.h>
#include <initguid.h>

#include <oleacc.h>

#include <memory>
#include <optional>
#include <string>

namespace win {
namespace {

// What the program says of a window in place of the system.
struct Overrides {
    // Unset means the standard name. A name that is set but empty still replaces it, unlike an
    // empty description.
    std::optional<std::wstring> name;
    std::wstring description; // empty: the standard one
    long role = 0;            // 0: the standard one
};

// The caller owns the returned BSTR, as COM expects of an out-parameter; null means the allocation
// failed.
BSTR Copy(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Any other child id, or a variant that is not VT_I4, is left to the standard object.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's standard object of a window's client area, with the
// program's overrides read at the moment a screen reader asks. It lives as
// long as a screen reader holds it, which may be longer than the window.
// A COM object is deleted by its own Release, never through an interface, so
// the interfaces' non-virtual destructors do no harm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class AccessibleObject final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `standard` without an AddRef; the destructor releases
    // it.
    AccessibleObject(HWND window, IAccessible* standard, std::shared_ptr<const Overrides> overrides)
        : window_(window), standard_(standard), overrides_(std::move(overrides))
    {
    }
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // IUnknown. What this object does not implement itself (the enumeration
    // of children, for one) the standard object answers.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // Both bases derive from IUnknown, so a cast has to pick one of them. IUnknown must give
        // the same pointer on every query, because COM compares objects by it.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
        } else if (iid == IID_IOleWindow) {
            *object = static_cast<IOleWindow*>(this);
        } else {
            // The standard object counts the reference on whatever it returns, so the AddRef below
            // must not run for it.
            return standard_->QueryInterface(iid, object);
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the members are gone after the delete.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow: which window this object is, for WindowFromAccessibleObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: the name, the description and the role of the object
    // itself may be the program's; everything else is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (IsSelf(child) && overrides_->name) {
            if (!name)
                return E_POINTER;
            *name = Copy(*overrides_->name);
            return *name ? S_OK : E_OUTOFMEMORY;
        }
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (IsSelf(child) && !overrides_->description.empty()) {
            if (!description)
                return E_POINTER;
            *description = Copy(overrides_->description);
            return *description ? S_OK : E_OUTOFMEMORY;
        }
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (IsSelf(child) && overrides_->role != 0) {
            if (!role)
                return E_POINTER;
            // IAccessible allows a role to be a number or a string; the program's roles are the
            // numeric constants.
            role->vt = VT_I4;
            role->lVal = overrides_->role;
            return S_OK;
        }
        return standard_->get_accRole(child, role);
    }

    // The overrides add or remove no children, so child ids and results pass through from here on
    // unaltered.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that code outside the class can end the object's life only through Release.
    ~AccessibleObject() { standard_->Release(); }

    // The first reference is the creator's, which Subclass gives up once the object has been
    // handed over.
    LONG references_ = 1;
    HWND window_;
    IAccessible* standard_;
    std::shared_ptr<const Overrides> overrides_;
};
#pragma GCC diagnostic pop

// Windows identifies a subclass by its procedure and this id together, so setting and removing
// must use the same pair.
constexpr UINT_PTR SubclassId = 0x4c76; // this file's own subclass of a window
// The window property that holds the window's overrides.
constexpr wchar_t OverridesProperty[] = L"Livandra.AccessibleOverrides";

// Answers the request for the client area's object; the window's overrides
// go with it (the reference data, deleted with the window).
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The same pointer as in the window property: a shared_ptr on the heap, which is the window's
    // own share in the overrides.
    auto* overrides = reinterpret_cast<std::shared_ptr<Overrides>*>(data);
    // The object id is a 32-bit value. OBJID_CLIENT is 0xFFFFFFFC, and on 64-bit Windows the casts
    // make both 0x00000000FFFFFFFC and 0xFFFFFFFFFFFFFFFC match it.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        IAccessible* standard = nullptr;
        // If no standard object can be made, control drops to DefSubclassProc and the request is
        // answered without the overrides.
        if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                                reinterpret_cast<void**>(&standard))) &&
            standard) {
            auto* object = new AccessibleObject(window, standard, *overrides);
            const LRESULT result = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
            // LresultFromObject takes whatever reference it needs, so the creator's is dropped
            // here; if the call failed, this deletes the object.
            object->Release();
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        // The last message a window gets. The property and the subclass go before the delete, so
        // that neither is left with a dangling pointer; DefSubclassProc below still passes the
        // message on.
        RemovePropW(window, OverridesProperty);
        RemoveWindowSubclass(window, Subclass, SubclassId);
        delete overrides;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// The window's overrides, the window subclassed on first use.
Overrides* OverridesOf(HWND window)
{
    if (!window)
        return nullptr;
    // Found on every call after the first, so a window gets one Overrides and is subclassed once.
    if (HANDLE data = GetPropW(window, OverridesProperty))
        return static_cast<std::shared_ptr<Overrides>*>(data)->get();
    auto* overrides = new std::shared_ptr<Overrides>(std::make_shared<Overrides>());
    if (!SetPropW(window, OverridesProperty, overrides)) {
        delete overrides;
        return nullptr;
    }
    // Without the subclass nothing would delete the data at WM_NCDESTROY, so a failure here takes
    // the property back too.
    if (!SetWindowSubclass(window, Subclass, SubclassId, reinterpret_cast<DWORD_PTR>(overrides))) {
        RemovePropW(window, OverridesProperty);
        delete overrides;
        return nullptr;
    }
    // Borrowed by the caller: the window's share keeps it valid until WM_NCDESTROY.
    return overrides->get();
}

// Sets one of the window's texts and announces a change with `event`.
template <typename Text> void Change(HWND window, Text Overrides::*field, std::string_view text, DWORD event)
{
    Overrides* overrides = OverridesOf(window);
    std::wstring value = LabelText(text);
    // Setting the same text again stays silent. An unset name differs from every text, even an
    // empty one, so the first name given is stored and announced.
    if (!overrides || overrides->*field == value)
        return;
    overrides->*field = std::move(value);
    // Sent after the new value is stored, so that a reader asking at once gets the new text.
    NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace

void SetAccessibleDescription(HWND window, std::string_view text)
{
    // On a window without a description yet, an empty text equals the stored one: nothing is
    // announced, though the window is subclassed all the same.
    Change(window, &Overrides::description, text, EVENT_OBJECT_DESCRIPTIONCHANGE);
}

void SetAccessibleName(HWND window, std::string_view text)
{
    Change(window, &Overrides::name, text, EVENT_OBJECT_NAMECHANGE);
}

void SetAccessibleRole(HWND window, long role)
{
    // No event goes out for a role, so a reader learns of it when it next asks. A role of 0 brings
    // the standard one back.
    if (Overrides* overrides = OverridesOf(window))
        overrides->role = role;
}

} // namespace win

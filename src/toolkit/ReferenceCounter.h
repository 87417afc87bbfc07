#pragma once

#include <atomic>
#include <concepts>
#include <memory>
#include <utility>

namespace VXUI {

/// The base of everything that is shared by counting. Whoever makes such an object owns its first reference.
class CReferenceCounter {
public:
    CReferenceCounter() = default;
    virtual ~CReferenceCounter() { *m_pAlive = false; }
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    /// Drops a reference; the last one deletes the object.
    virtual void forget();
    virtual void remember() { ++m_nReferences; }
    int referenceCount() const { return m_nReferences; }

private:
    template <class T>
    friend class Weak;

    std::atomic<int> m_nReferences{1};  // written by every thread that holds a reference
    const std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

/// Holds one reference. It converts to and from a plain pointer, which is how such objects are passed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : m_pObject(object) {
        if (m_pObject != nullptr) {
            m_pObject->remember();
        }
    }
    Ref(const Ref& other) : Ref(other.get()) {}
    template <std::derived_from<T> Derived>
    Ref(const Ref<Derived>& other) : Ref(other.get()) {}
    Ref(Ref&& other) noexcept : m_pObject(other.release()) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }
    ~Ref() {
        if (m_pObject != nullptr) {
            m_pObject->forget();
        }
    }

    /// Takes over a reference that the caller owns.
    static Ref Adopt(T* object) {
        Ref ref;
        ref.m_pObject = object;
        return ref;
    }
    /// Hands the reference to the caller.
    T* release() { return std::exchange(m_pObject, nullptr); }

    T* get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    operator T*() const { return m_pObject; }

private:
    T* m_pObject = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

/// A pointer that holds no reference and reads as null once its object is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) : m_pObject(object), m_pAlive(object != nullptr ? object->m_pAlive : nullptr) {}

    T* get() const { return m_pAlive && *m_pAlive ? m_pObject : nullptr; }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    T* m_pObject = nullptr;
    std::shared_ptr<const bool> m_pAlive;
};

}  // namespace VXUI

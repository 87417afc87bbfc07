#pragma once

#include <unistd.h>

#include <utility>

/// The descriptor of an open file, closed with the object; none where it is negative.
class FileDescriptor {
public:
    explicit FileDescriptor(int number = -1) : m_nNumber(number) {}
    ~FileDescriptor() {
        if (m_nNumber >= 0) {
            close(m_nNumber);
        }
    }
    FileDescriptor(FileDescriptor&& other) noexcept : m_nNumber(std::exchange(other.m_nNumber, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept {
        std::swap(m_nNumber, other.m_nNumber);
        return *this;
    }

    int Number() const { return m_nNumber; }
    bool IsOpen() const { return m_nNumber >= 0; }

private:
    int m_nNumber;
};

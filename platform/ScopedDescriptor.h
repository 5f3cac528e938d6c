#pragma once

#include <unistd.h>

// A file descriptor, closed when this goes; a negative one holds none.
class ScopedDescriptor
{
public:
    explicit ScopedDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~ScopedDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

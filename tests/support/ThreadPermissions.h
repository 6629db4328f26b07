#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, file permissions bind the thread that made it, root included: a root
// thread sets aside its right to read, write and search past them (the process's other
// threads keep it), so a read-only file or folder stops it as it stops any other user.
// Capabilities belong to each thread, so nothing else in the program is affected.
class PermissionsBindThisThread
{
public:
    PermissionsBindThisThread()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[capability / 32].effective &= ~(1U << (capability % 32));
        m_reduced = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }

    ~PermissionsBindThisThread()
    {
        if (m_reduced)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

    PermissionsBindThisThread(const PermissionsBindThisThread &) = delete;
    PermissionsBindThisThread &operator=(const PermissionsBindThisThread &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_reduced = false;
};

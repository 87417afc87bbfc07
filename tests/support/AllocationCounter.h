#pragma once

/// Counts the heap allocations that the calling thread makes from its construction on: `new`, `malloc` and
/// their kin, in the test itself and in any library it has loaded. (ThreadSanitizer does not report
/// `memalign`.)
class AllocationCounter {
public:
    AllocationCounter();

    long Count() const;

private:
    long m_nStart;
};

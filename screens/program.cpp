/*
 * Creates the file-backed records on first use and returns the same object afterwards.
 */
#include "program.h"

#include "core/file_records.h"

records& program::rec() const
{
    if (!kept) kept = std::make_shared<file_records>(program_folder);
    return *kept;
}

#pragma once
#include <algorithm>
#include <initializer_list>
#include <string>

// How the resource manager reads the file names of its resources.

// The part of a path after its last "/" (the whole path when it has none).
inline std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

inline bool EndsWithAny(const std::string& name, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions)
    {
        const std::string ending = extension;
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

inline bool IsSupportedImage(const std::string& fileName)
{
    return EndsWithAny(fileName, {".png", ".bmp", ".cur"});
}

// A file named exactly <key>.<supported extension>. Such a file owns its key: a backup copy
// ("Wall.old.png") or a file of another format shares the key by the naming rule but must not
// take it from the real one, whichever the scan lists first.
inline bool IsPlainName(const std::string& fileName, std::initializer_list<const char*> extensions)
{
    return std::count(fileName.begin(), fileName.end(), '.') == 1 && EndsWithAny(fileName, extensions);
}

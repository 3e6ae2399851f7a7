#pragma once

#include <QString>

class ProfileFile;

// Which register the program works on: an office's shared register when the
// settings file names one ("Sunucu", "Baglanti": a libpq connection string
// such as "service=mirvasel"), the clerk's own Data.dat otherwise. The
// settings file never holds a password: libpq's password or service file
// does, or the clerk types it when the program starts.
namespace RegisterSetting {

inline constexpr char16_t kSection[] = u"Sunucu";
inline constexpr char16_t kKey[] = u"Baglanti";

// The shared register's connection string; empty for the clerk's own file.
QString connectionString(const ProfileFile &file);

} // namespace RegisterSetting

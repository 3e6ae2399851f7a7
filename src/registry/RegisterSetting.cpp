#include "registry/RegisterSetting.h"

#include "base/ProfileFile.h"

namespace RegisterSetting {

QString connectionString(const ProfileFile &file)
{
    // Blanks around it are the editor's, not the connection's.
    return file.readString(kSection, kKey, QString()).trimmed();
}

} // namespace RegisterSetting

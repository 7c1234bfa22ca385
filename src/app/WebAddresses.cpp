/*
 * Turns the address settings of the Options section into URLs, returning an empty QUrl for
 * anything that fails the checks in fromSetting.
 */
#include "app/WebAddresses.h"

#include "core/Settings.h"

#include <QStringList>

namespace WebAddresses {
namespace {
QUrl fromSetting(const char* key, const QStringList& schemes)
{
    const QString text = Settings::read(Section, key).trimmed();
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !schemes.contains(url.scheme()))
        return QUrl();
    // A mailto address has no host, so only that scheme may lack one.
    if (url.scheme() != QLatin1String("mailto") && url.host().isEmpty())
        return QUrl();
    return url;
}
}

QUrl updateCheck()
{
    return fromSetting(UpdateCheckKey, {"http", "https"});
}

QUrl support()
{
    return fromSetting(SupportKey, {"http", "https", "mailto"});
}

QUrl webSite()
{
    return fromSetting(WebSiteKey, {"http", "https"});
}
}

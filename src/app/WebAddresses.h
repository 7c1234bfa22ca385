#pragma once
#include <QUrl>

// The addresses the Help menu and the update check use, kept in the
// settings (section "Options"). None is set by default: a build of Mosarq
// has no maker's site of its own, so the entries that need one hide or say
// that no address is set.
namespace WebAddresses {
inline constexpr const char* Section = "Options";
inline constexpr const char* UpdateCheckKey = "UpdateCheckAddress";
inline constexpr const char* SupportKey = "SupportAddress";
inline constexpr const char* WebSiteKey = "WebSiteAddress";

// The setting as an absolute URL, or an empty URL when it is unset or not
// an address (only http, https and, for support, mailto are taken).
QUrl updateCheck();
QUrl support();
QUrl webSite();
}

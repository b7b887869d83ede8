#pragma once

#include "groundwork_global.h"

#include <QString>
#include <QVariant>

//! Names of the product parameters that extendParam() serves.
namespace OvProductParam {
inline constexpr char OnlineMenuUrl[] = "onlineMenuUrl";
inline constexpr char IsOnlyAudioOutput[] = "isOnlyAudioOutput";
inline constexpr char InputSetId[] = "input_set_id";
inline constexpr char IsAboutIconShow[] = "isAboutIconShow";
inline constexpr char ShowCUDAControls[] = "showCUDAControls";
inline constexpr char ShowATIControls[] = "showATIControls";
inline constexpr char WebsiteUrl[] = "websiteUrl";
inline constexpr char FeedbackUrl[] = "feedbackUrl";
inline constexpr char FacebookUrl[] = "facebookUrl";
inline constexpr char IsFacebookEnabled[] = "isFacebookEnabled";
} // namespace OvProductParam

//! Read-only facts about the product: names, version, defaults and free-form parameters.
//! The values are compiled in; a "product.ini" under the resource root may override the
//! parameters ([Params] group). Every accessor is static.
class GROUNDWORK_EXPORT OvProductInfo
{
public:
    static OvProductInfo *instance();

    static QString productName();
    static QString productVersion();
    static QString companyFullName();
    //! For example "2009-2026"; the notice line uses the part after the last '-'.
    static QString foundToYear();
    //! The product's identifier; the work folder is named after its MD5.
    static QString GUID();
    static QString brand();
    static QString defaultLanguage();
    static QString defaultSkin();
    static QString facebookUrl();
    static bool isFacebookEnabled();
    static bool isUpdateEnabled();

    //! A product parameter as text, or defaultValue when the product does not set it.
    static QString extendParam(const QString &key, const QVariant &defaultValue = QVariant());
    //! Replaces a parameter for this process (tests use it to switch product variants).
    static void setExtendParam(const QString &key, const QString &value);
    //! Forgets overrides and reloads product.ini.
    static void resetExtendParams();

private:
    OvProductInfo() = default;
};

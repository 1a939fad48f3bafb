#pragma once
// The shared image module: one image list, loaded from the embedded "IMAGES"
// resource, that the window's help button takes its icon from; and the service that
// lets controls find that list.
//
// The "IMAGES" resource is the Qt resource folder ":/IMAGES": a file "list" names
// one picture per line as "<index> <picture>", the pictures lying beside it
// (app/Pictures.h).
// A disabled image is drawn grey and half transparent (alpha 120 of 255).
//
// GUI thread only.

#include <QIcon>
#include <QObject>
#include <map>

#include "framework/diagnostics/InterfaceIdentity.h"
#include "framework/lang/Exceptions.h"

namespace dmimg {

QUENDO_DECLARE_EXCEPTION(EImageResourceException, Quendo::System::Exception);

// The icon of the window's help button.
inline constexpr int IMAGE_HELP = 291;

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* owner) : QObject(owner) {}

    // Loads the pictures of "IMAGES". True when the resource exists. A missing one
    // answers false when silent, else raises EImageResourceException "Die Resource
    // IMAGES wurde nicht gefunden".
    bool LoadIconsFromResource(bool silent);
    // The picture at index (normal and disabled look); a null icon when there is none.
    QIcon getIcon(int index) const;
    int count() const { return static_cast<int>(FIcons.size()); }

private:
    std::map<int, QIcon> FIcons;
};

class TDMIMG1 : public QObject {
    Q_OBJECT
public:
    // Not silent: a missing "IMAGES" resource is reported.
    explicit TDMIMG1(QObject* owner);
    TDMIMG1(QObject* owner, bool silent);
    // Clears DMIMG1 when it is this module.
    ~TDMIMG1() override;

    TImageList* const ImageList1;
    const bool FSilent;

private:
    // Loads the images. A failure goes to the application's exception display; the
    // module stays, with an empty list.
    void DataModuleCreate();
};

// The program's image module; null until the program makes one.
extern TDMIMG1* DMIMG1;

class IImageListProvider : public Quendo::System::IInterface {
public:
    virtual TImageList* getImagelist() const = 0;
};

// Answers DMIMG1's list, or null without an image module. Registered in the
// process's service locator at start-up.
class TDMIMGImagelistProvider final : public IImageListProvider {
public:
    TImageList* getImagelist() const override;
};

}  // namespace dmimg

template <>
struct Quendo::System::TInterfaceIdentity<dmimg::IImageListProvider> {
    static constexpr std::string_view guid = "{6B0F3C59-2E47-4C1B-9E0D-4F7A3D8E21C5}";
    static constexpr std::string_view qualifiedName = "dmimg.IImageListProvider";
};

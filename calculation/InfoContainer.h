#pragma once
// The user's selection and the container the wizard pages share. Used on one
// thread while no calculation runs; a running calculation only reads the folder
// list and the Quendo folder, which no longer change then.

#include <memory>
#include <string>
#include <vector>

#include "calculation/CalculationDetails.h"
#include "calculation/Common.h"
#include "calculation/filter/Interfaces.h"

namespace Quendo::KuvoOnlineCheck::InfoContainer {

using Common::IOptional;
using TCalculationDetailsRef = std::shared_ptr<const CalculationDetails::TCalculationDetails>;
using KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;

class IUserInfo {
public:
    virtual ~IUserInfo() = default;
    virtual const std::string& getQuendoDir() const = 0;
    // Stores the folder and makes it the only folder to measure.
    virtual void setQuendoDir(const std::string& value) = 0;
    virtual bool getSelectAdditionalDirs() const = 0;
    virtual void setSelectAdditionalDirs(bool value) = 0;
    // Every folder (or file) to measure; always holds the Quendo folder.
    virtual const std::vector<std::string>& getKuvoOnlineDirs() const = 0;
    // Stores the list and appends the Quendo folder unless the list names it.
    virtual void setKuvoOnlineDirs(const std::vector<std::string>& value) = 0;
    virtual bool getExcludeQuendoArchives() const = 0;
    virtual void setExcludeQuendoArchives(bool value) = 0;
    virtual std::shared_ptr<const IKuvoOnlineFilter> getKuvoOnlineFilter() const = 0;
    virtual void setKuvoOnlineFilter(std::shared_ptr<const IKuvoOnlineFilter> value) = 0;
};

class TUserInfo final : public IUserInfo {
public:
    const std::string& getQuendoDir() const override { return FQuendoDir; }
    void setQuendoDir(const std::string& value) override;
    bool getSelectAdditionalDirs() const override { return FSelectAdditionalDirs; }
    void setSelectAdditionalDirs(bool value) override { FSelectAdditionalDirs = value; }
    const std::vector<std::string>& getKuvoOnlineDirs() const override { return FKuvoOnlineDirs; }
    void setKuvoOnlineDirs(const std::vector<std::string>& value) override;
    bool getExcludeQuendoArchives() const override { return FExcludeQuendoArchives; }
    void setExcludeQuendoArchives(bool value) override { FExcludeQuendoArchives = value; }
    std::shared_ptr<const IKuvoOnlineFilter> getKuvoOnlineFilter() const override {
        return FKuvoOnlineFilter;
    }
    void setKuvoOnlineFilter(std::shared_ptr<const IKuvoOnlineFilter> value) override {
        FKuvoOnlineFilter = std::move(value);
    }

private:
    std::string FQuendoDir;
    std::vector<std::string> FKuvoOnlineDirs;
    bool FExcludeQuendoArchives = false;
    bool FSelectAdditionalDirs = false;
    std::shared_ptr<const IKuvoOnlineFilter> FKuvoOnlineFilter;
};

class IInfoContainer {
public:
    virtual ~IInfoContainer() = default;
    virtual std::shared_ptr<IUserInfo> getUserInfo() const = 0;
    virtual IOptional<Common::TCalculationResultsRef> getCalculationResults() const = 0;
    virtual void setCalculationResults(IOptional<Common::TCalculationResultsRef> value) = 0;
    // What the calculation knows beyond its result (CalculationDetails.h).
    virtual IOptional<TCalculationDetailsRef> getCalculationDetails() const = 0;
    virtual void setCalculationDetails(IOptional<TCalculationDetailsRef> value) = 0;
};

class TInfoContainer final : public IInfoContainer {
public:
    std::shared_ptr<IUserInfo> getUserInfo() const override { return FUserInfo; }
    IOptional<Common::TCalculationResultsRef> getCalculationResults() const override {
        return FCalculationResults;
    }
    void setCalculationResults(IOptional<Common::TCalculationResultsRef> value) override {
        FCalculationResults = std::move(value);
    }
    IOptional<TCalculationDetailsRef> getCalculationDetails() const override {
        return FCalculationDetails;
    }
    void setCalculationDetails(IOptional<TCalculationDetailsRef> value) override {
        FCalculationDetails = std::move(value);
    }

private:
    IOptional<Common::TCalculationResultsRef> FCalculationResults;
    IOptional<TCalculationDetailsRef> FCalculationDetails;
    const std::shared_ptr<IUserInfo> FUserInfo = std::make_shared<TUserInfo>();
};

}  // namespace Quendo::KuvoOnlineCheck::InfoContainer

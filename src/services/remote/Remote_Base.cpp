/*
 * Loads remote configuration in stages and copies the values into fields and a debug label.
 * FetchThis installs the defaults through GetStandart, which reads them once with GetData and then
 * starts FetchDataAsync; OnFetched activates a successful fetch. Success and failure both finish
 * in EndFetch, which may run the ad key check and then reads the values again. Callbacks hold weak
 * references because this object may be gone when the service answers.
 */
#include "services/remote/Remote_Base.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "common/PrefKeys.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/PrefStore.h"
#include "services/console/Ad_event_messager.h"
#include "services/keys/KeyCheker.h"

namespace decant::services::remote {

namespace Log = engine::Log;

namespace {
// Longest cool-down a remote value may set: a week. Anything longer, negative or not a number is a bad value.
constexpr double kMaxSpinTime = 7 * 24 * 3600.0;

const char* Flag(bool value) {
    return value ? "True" : "False";
}

// Formats a number for the label and the warning: 180.0 becomes "180" and 2.5 becomes "2.5". The
// size limit keeps the cast within the range of long long.
std::string Number(double value) {
    // Whole numbers print without a decimal part, like the service's own text of a double.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // std::to_string writes six decimals, so 2.5 arrives as "2.500000" and the loop strips the
    // trailing zeros.
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    return text;
}
}  // namespace

void Remote_Base::OnAwake() {
    // A label supplied from outside is kept and not marked as owned, so GetData leaves that
    // pointer alone.
    if (Remote) return;
    auto* console = console::Ad_event_messager::GetInstance();
    Remote = console ? console->AddReadout("Remote", {600, 200}, {230, 150}) : nullptr;
    if (!Remote) return;
    builtLabel_ = Remote->gameObject();
    ownsLabel_ = true;
}

void Remote_Base::FetchThis() {
    // Reset first, so the flag reads false until this fetch reaches one of its endings.
    fetchHasEnd = false;
    engine::Weak<Remote_Base> self(this);
    GetStandart([self] {
        Remote_Base* m = self.get();
        if (!m) return;
        Log::Info("<color=cyan>FetchStart</color>");
        m->FetchDataAsync();
    });
}

void Remote_Base::GetStandart(std::function<void()> then) {
    sdk::IRemoteConfig* service = sdk::Installed().remoteConfig;
    if (!service) {
        Log::Error("Remote config: no remote configuration service in this build; the defaults are used");
        // Without a service the continuation still runs, at once. FetchDataAsync then finds no
        // service either and goes to EndFetch, so the ad keys can still be resolved from the
        // environment.
        GetData();
        then();
        return;
    }
    std::map<std::string, sdk::ConfigDefault> defaults = {
        {"enabled_gyro", sdk::ConfigDefault::Bool(true)},
        {"restart_is_bonus", sdk::ConfigDefault::Bool(true)},
        {"spin_time_restart", sdk::ConfigDefault::Int(180)},
        {"reward_offer_coin_1", sdk::ConfigDefault::Int(50)},
    };
    engine::Weak<Remote_Base> self(this);
    service->SetDefaults(defaults, [self, then = std::move(then)](const sdk::TaskResult&) {
        // The continuation belongs on the main thread.
        if (!engine::World::HasCurrent()) return;
        engine::World::Current().Post([self, then] {
            // Checked when the posted task runs, since the object can disappear between posting
            // and running.
            Remote_Base* m = self.get();
            if (!m) return;
            m->GetData();
            Log::Info("<color=cyan>RemoteConfig local data configured and ready!</color>");
            then();
        });
    });
}

void Remote_Base::FetchDataAsync() {
    Log::Info("<color=cyan>Fetching data...</color>");
    sdk::IRemoteConfig* service = sdk::Installed().remoteConfig;
    if (!service) {
        fetchHasEnd = true;
        Log::Info("<color=cyan>Remote config fetch encountered an error</color>");
        EndFetch();
        return;
    }
    engine::Weak<Remote_Base> self(this);
    // An exception thrown by the call itself ends the fetch just as a faulted result does, so the
    // code depending on EndFetch still runs.
    try {
        service->Fetch(0, [self](const sdk::TaskResult& result) {
            if (Remote_Base* m = self.get()) m->OnFetched(result);
        });
    } catch (const std::exception&) {
        fetchHasEnd = true;
        Log::Info("<color=cyan>Remote config fetch encountered an error</color>");
        EndFetch();
    }
}

void Remote_Base::OnFetched(const sdk::TaskResult& result) {
    sdk::IRemoteConfig* service = sdk::Installed().remoteConfig;
    // Capturing this is enough here because the lambda is called only within OnFetched and is not
    // handed to the service.
    auto failed = [this] {
        fetchHasEnd = true;
        Log::Info("<color=cyan>Remote config fetch encountered an error</color>");
        EndFetch();
    };
    if (result.faulted || !service) {
        failed();
        return;
    }
    try {
        sdk::FetchInfo info = service->LastFetch();
        switch (info.status) {
            case sdk::FetchStatus::Success: {
                engine::Weak<Remote_Base> self(this);
                service->Activate([self](const sdk::TaskResult& activated, bool /*changed*/) {
                    Remote_Base* m = self.get();
                    if (!m) return;
                    // Looked up again rather than captured, as the service may have been removed
                    // while activation was under way.
                    sdk::IRemoteConfig* s = sdk::Installed().remoteConfig;
                    if (activated.faulted || !s) {
                        m->fetchHasEnd = true;
                        Log::Info("<color=cyan>Remote config fetch encountered an error</color>");
                        m->EndFetch();
                        return;
                    }
                    Log::Info("<color=cyan>Remote data loaded and ready (last fetch time " +
                              s->LastFetch().fetchTime + ").</color>");
                    // Set before EndFetch, so code called from there already sees the fetch as
                    // finished.
                    m->fetchHasEnd = true;
                    m->EndFetch();
                });
                // Returns without reaching the EndFetch at the bottom, because the activation
                // callback makes that call once the new values are in force.
                return;
            }
            case sdk::FetchStatus::Failure:
                switch (info.failure) {
                    case sdk::FetchFailure::Throttled:
                        Log::Info("<color=cyan>Fetch throttled until " + info.throttledUntil + "</color>");
                        break;
                    case sdk::FetchFailure::Error:
                        Log::Info("F<color=cyan>etch failed for unknown reason</color>");
                        break;
                    default:
                        break;
                }
                // Whatever the reason, a failed fetch counts as ended; the break leads to the
                // shared EndFetch, which reads the values the service has at that point.
                fetchHasEnd = true;
                break;
            case sdk::FetchStatus::Pending:
                Log::Info("<color=cyan>Latest Fetch call still pending.</color>");
                fetchHasEnd = true;
                break;
            default:
                fetchHasEnd = true;
                break;
        }
    } catch (const std::exception&) {
        failed();
        return;
    }
    EndFetch();
}

void Remote_Base::EndFetch() {
    // Check appends ids to the ad manager's lists, so repeating it on filled lists would duplicate
    // them. It is therefore skipped once GetKey is stored.
    if (!store::Prefs::HasKey(common::keys::GetKey)) {
        if (auto* keys = keys::KeyCheker::GetInstance()) keys->Check();
        store::Prefs::SetInt(common::keys::GetKey, 1);
    }
    GetData();
}

// Runs after the defaults are set and again when a fetch ends. Without a service the fields keep
// their present values and the label shows gyro as True.
void Remote_Base::GetData() {
    sdk::IRemoteConfig* service = sdk::Installed().remoteConfig;
    bool gyro = true;
    if (service) {
        gyro = service->GetValue("enabled_gyro").AsBool();
        sdk::ConfigValue spin = service->GetValue("spin_time_restart");
        double seconds = spin.AsDouble();
        // Rejects values below zero or above 604800 seconds. A zero is accepted only if the text
        // holds nothing but zeros, dots and blanks: "0.0" is a real zero, while text such as "off"
        // that reads as 0 gives way to the default.
        if (seconds < 0 || seconds > kMaxSpinTime ||
            (seconds == 0 && spin.text.find_first_not_of(" 0.") != std::string::npos)) {
            Log::Warning("Remote config: spin_time_restart is not a cool-down in seconds; " +
                         Number(kDefaultSpinTime) + " is used");
            seconds = kDefaultSpinTime;
        }
        spin_time_restart = seconds;
        // The field says v2 but is filled from the key panel_result_v3, the name the label prints
        // as well.
        panel_result_v2 = service->GetValue("panel_result_v3").AsBool();
        restart_is_bonus = service->GetValue("restart_is_bonus").AsBool();
    }
    labelText_ = "Test\ngyro " + std::string(Flag(gyro)) + "\nspin_time " + Number(spin_time_restart) +
                 "\npanel_result_v3" + Flag(panel_result_v2) + "\nrestart_is_bonus" + Flag(restart_is_bonus);
    // An owned label can be destroyed before this object, so the raw pointer is dropped once the
    // weak reference is empty. labelText_ is kept either way.
    if (ownsLabel_ && !builtLabel_) Remote = nullptr;
    if (Remote) Remote->text = labelText_;
}

}  // namespace decant::services::remote

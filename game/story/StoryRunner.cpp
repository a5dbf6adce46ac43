#include "game/story/StoryRegistry.h"

#include "engine/platform/Clock.h"
#include "game/LanguageTable.h"
#include "game/SaveFormat.h"
#include "game/ShellGlobals.h"
#include "game/StepLoop.h"
#include "game/sound/SoundManager.h"
#include "game/story/Preload.h"
#include "game/story/StoryLines.h"
#include "ximage/ParamList.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace RUV {
namespace {

using Lines = std::vector<std::unique_ptr<ParamList>>;

// A key of a line, made safe and short enough for one console line.
std::string printableKey(const ParamList& line) {
    if (line.size() == 0) return "(empty)";
    std::string key = line.key(0).substr(0, 40);
    for (char& c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return key;
}

int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

// One run of a story file; lives for the duration of StoryRegistry::run.
class StoryRun {
public:
    StoryRun(StoryRegistry& registry, ISaveFormat* saveRecord, bool wide, ILoading& loadingA, ILoading& loadingB)
        : registry_(registry), saveRecord_(saveRecord), wide_(wide), loadingA_(loadingA), loadingB_(loadingB) {}

    void play(const std::string& storyFile) {
        lines_ = ParseStoryLines(ReadStoryFile(storyFile));
        names_ = registry_.stepNames();
        computeKindsAhead();
        HintChargeBase() = 0;
        loadPosition();
        if (stepIndex_ > 0) restoreBeforeResumePoint();
        while (stepIndex_ < lineCount() && !leave_) playLine(*lines_[static_cast<std::size_t>(stepIndex_)]);
        finish();
    }

private:
    int lineCount() const { return static_cast<int>(lines_.size()); }

    void loadPosition() {
        if (!saveRecord_) return;
        int32_t stepValue = 0;
        int32_t playTime = 0;
        saveRecord_->load(stepValue, playTime);
        playTime_ = playTime;
        stepIndex_ = stepValue;
        if (stepIndex_ < 0 || stepIndex_ >= std::max(lineCount(), 1)) {
            // A position no line of this story has (a lowered 0, a file that has since shrunk) would
            // end the story before it began; the player starts from the first line instead.
            std::printf("Saved story line %d is outside this story's %d lines: starting from the first\n",
                        stepIndex_, lineCount());
            stepIndex_ = 0;
        }
    }

    // The steps before the resume point are not played, but what they left behind is restored:
    // the music still playing, the pictures still preloaded and the loading screen's background.
    void restoreBeforeResumePoint() {
        const ParamList* music = nullptr;
        const ParamList* background = nullptr;
        std::vector<const ParamList*> pendingPreloads;
        for (int i = 0; i < stepIndex_ && i < lineCount(); ++i) {
            const ParamList& line = *lines_[static_cast<std::size_t>(i)];
            if (line.has("RunMusic")) music = &line;
            if (line.has("StopMusic")) music = nullptr;
            if (line.has("PreLoad")) {
                if (line.has("forever")) {
                    PreloadFolders(line, wide_);
                } else {
                    pendingPreloads.push_back(&line);
                }
            }
            if (line.has("UnLoad")) pendingPreloads.clear();
            if (line.has("SetBackground")) background = &line;
        }
        for (const ParamList* line : pendingPreloads) PreloadFolders(*line, wide_);
        if (music) startAlone("RunMusic", *music);
        if (background) startAlone("SetBackground", *background);
    }

    void startAlone(const std::string& name, const ParamList& line) {
        IGameItem* item = registry_.find(name);
        if (!item) return;
        IGameItem::StartArgs args;
        args.main = line.get(name);
        args.line = &line;
        args.wide = wide_;
        args.ownLoading = &loadingB_;
        args.nextLoading = &loadingB_;
        item->start(args);
        item->destroy();
    }

    // For every line, the kind of the first later line whose step is not instant: once with the last
    // line (what an instant command leads up to) and once without it (the following step's kind).
    // Worked out once per run, so a long story of instant or unknown lines costs no rescans.
    void computeKindsAhead() {
        const int count = lineCount();
        aheadWithLast_.assign(static_cast<std::size_t>(count) + 1, IGameItem::Instant);
        aheadWithoutLast_.assign(static_cast<std::size_t>(count) + 1, IGameItem::NoFurtherStep);
        for (int i = count - 1; i >= 0; --i) {
            const std::size_t at = static_cast<std::size_t>(i);
            const ParamList& line = *lines_[at];
            IGameItem* item = firstItemOf(line);
            const int kind = item ? item->stepKind(line) : IGameItem::Instant;
            const bool decides = item && kind != IGameItem::Instant;
            aheadWithLast_[at] = decides ? kind : aheadWithLast_[at + 1];
            // The last line is never looked at for the following step's kind.
            aheadWithoutLast_[at] = decides && i != count - 1 ? kind : aheadWithoutLast_[at + 1];
        }
    }

    // The item of the first registered name among the line's keys, or nullptr.
    IGameItem* firstItemOf(const ParamList& line) const {
        for (const std::string& name : names_) {
            if (line.has(name)) return registry_.find(name);
        }
        return nullptr;
    }

    int kindAhead(const std::vector<int>& table, int from) const {
        return table[static_cast<std::size_t>(std::min(from, lineCount()))];
    }

    void playLine(const ParamList& line) {
        bool named = false;
        for (const std::string& name : names_) {
            if (!line.has(name)) continue;
            named = true;
            // The player left during the line's first step; the second must not start.
            if (leave_) return;
            playStep(name, *registry_.find(name), line);
            ++stepIndex_;
        }
        if (!named) {
            std::printf("Story line %d <%s> names no registered step: skipped\n", stepIndex_ + 1,
                        printableKey(line).c_str());
            // A skipped line is passed like a played one, so a story ending on it still finishes.
            savePosition(false);
            ++stepIndex_;
        }
    }

    void playStep(const std::string& name, IGameItem& item, const ParamList& line) {
        int kind = item.stepKind(line);
        // An instant command fades like the step it leads up to.
        if (kind == IGameItem::Instant) kind = kindAhead(aheadWithLast_, stepIndex_ + 1);
        const int nextKind = kindAhead(aheadWithoutLast_, stepIndex_ + 1);
        playTime_ -= Kest3::TimeMillis();

        IGameItem::StartArgs args;
        args.main = line.get(name);
        args.interface = line.get("Interface");
        args.character = line.get("Character");
        if (line.has("Chapter")) args.chapterTitle = GlobalLanguageTable().lookup("chapters", line.get("Chapter"));
        args.line = &line;
        args.wide = wide_;
        args.ownLoading = kind == IGameItem::SceneLike ? &loadingA_ : &loadingB_;
        args.nextLoading = nextKind == IGameItem::SceneLike ? &loadingA_ : &loadingB_;
        item.start(args);

        // Scenes, dialogs and minigames run the sound manager themselves; the command steps need it
        // for music switches and fades while they hold the screen.
        RunStepToItsEnd(item, item.stepKind(line) != IGameItem::SceneLike);

        leave_ = item.leaveRequested();
        item.destroy();
        playTime_ += Kest3::TimeMillis();
        // Leaving during the last step keeps the player there; only EndGame, which always leaves,
        // marks the story finished.
        savePosition(leave_ && name != "EndGame");
    }

    void savePosition(bool left) {
        if (!saveRecord_) return;
        if (stepIndex_ >= lineCount() - 1 && !left) {
            saveRecord_->save(0, clampToInt32(playTime_), 1);
        } else {
            saveRecord_->save(stepIndex_, clampToInt32(playTime_), 0);
        }
    }

    void finish() {
        std::printf("przed commands\n");
        for (std::size_t i = 0; i < lines_.size(); ++i) std::printf(".");
        lines_.clear();
        std::printf(",,,,,,");
        std::printf("po commands\n");
        SoundManager::Instance().stopMusic(false);
        std::printf("po commands stop music\n");
        ReleasePreloads();
        std::fflush(stdout);
    }

    StoryRegistry& registry_;
    ISaveFormat* saveRecord_;
    bool wide_;
    ILoading& loadingA_;
    ILoading& loadingB_;
    Lines lines_;
    std::vector<std::string> names_;    // the step table's names in the order lines are matched
    std::vector<int> aheadWithLast_;    // per line index, see computeKindsAhead; one extra entry at the end
    std::vector<int> aheadWithoutLast_;
    int stepIndex_ = 0;
    int64_t playTime_ = 0;
    bool leave_ = false;
};

void StoryRegistry::run(const std::string& storyFile, bool wide, ILoading& loadingA, ILoading& loadingB) {
    StoryRun(*this, saveRecord_, wide, loadingA, loadingB).play(storyFile);
}

} // namespace RUV

#pragma once
// A group's replies in runs of a few hundred, each run shared by the copies
// of a library until one of them changes it: copying a library of 100,000
// replies copies a pointer a run, and a change copies only the runs it
// touches. A run held by more than one list (or by an index made of it) is
// never changed in place, so what is made of a run (a line of the list, a
// search key) stays right for as long as that run is held.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace library {

template <class Item>
class RunList {
public:
    using Run = std::vector<Item>;
    // Runs are cut in two above twice this, and made this long when filled
    // from the end.
    static constexpr std::size_t kRunLength = 256;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = const Item*;
        using reference = const Item&;

        const_iterator() = default;
        const Item& operator*() const { return (*list_->runs_[run_])[at_]; }
        const Item* operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if (++at_ == list_->runs_[run_]->size()) {
                ++run_;
                at_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const
        {
            return run_ == other.run_ && at_ == other.at_;
        }

    private:
        friend class RunList;
        const_iterator(const RunList* list, std::size_t run) : list_(list), run_(run) {}
        const RunList* list_ = nullptr;
        std::size_t run_ = 0;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return ends_.empty() ? 0 : ends_.back(); }
    bool empty() const { return ends_.empty(); }
    const Item& operator[](std::size_t index) const
    {
        const Where where = locate(index);
        return (*runs_[where.run])[where.at];
    }
    const Item& front() const { return runs_.front()->front(); }
    const Item& back() const { return runs_.back()->back(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, runs_.size()); }

    // The runs, in order, none of them empty: to be held and read, never
    // changed.
    const std::vector<std::shared_ptr<Run>>& runs() const { return runs_; }
    struct Where {
        std::size_t run;
        std::size_t at;
    };
    Where locate(std::size_t index) const
    {
        const auto end = std::upper_bound(ends_.begin(), ends_.end(), index);
        const auto run = static_cast<std::size_t>(end - ends_.begin());
        return {run, index - (run == 0 ? 0 : ends_[run - 1])};
    }

    // The item to change: its run is copied first when another list holds it.
    Item& mutable_at(std::size_t index)
    {
        const Where where = locate(index);
        return own(where.run)[where.at];
    }
    void push_back(Item item)
    {
        if (runs_.empty() || runs_.back()->size() >= kRunLength) {
            runs_.push_back(std::make_shared<Run>());
            ends_.push_back(size());
        }
        own(runs_.size() - 1).push_back(std::move(item));
        ++ends_.back();
    }
    // At `index` (at the end at the latest).
    void insert(std::size_t index, Item item)
    {
        if (index >= size()) {
            push_back(std::move(item));
            return;
        }
        const Where where = locate(index);
        Run& run = own(where.run);
        run.insert(run.begin() + static_cast<std::ptrdiff_t>(where.at), std::move(item));
        for (std::size_t r = where.run; r < ends_.size(); ++r)
            ++ends_[r];
        if (run.size() > 2 * kRunLength)
            split(where.run);
    }
    Item take(std::size_t index)
    {
        const Where where = locate(index);
        Run& run = own(where.run);
        Item item = std::move(run[where.at]);
        run.erase(run.begin() + static_cast<std::ptrdiff_t>(where.at));
        for (std::size_t r = where.run; r < ends_.size(); ++r)
            --ends_[r];
        if (run.empty()) {
            runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(where.run));
            ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(where.run));
        }
        return item;
    }

private:
    // Nobody else holds a run that holds only this list: it is changed in
    // place. The fence orders the other holders' last reads before it.
    Run& own(std::size_t run)
    {
        if (runs_[run].use_count() == 1)
            std::atomic_thread_fence(std::memory_order_acquire);
        else
            runs_[run] = std::make_shared<Run>(*runs_[run]);
        return *runs_[run];
    }
    // A run grown long by insertions is cut in two halves.
    void split(std::size_t run)
    {
        Run& whole = *runs_[run];
        const auto half = whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2);
        auto second = std::make_shared<Run>(std::make_move_iterator(half),
                                            std::make_move_iterator(whole.end()));
        whole.erase(half, whole.end());
        const std::size_t first_end = ends_[run] - second->size();
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run + 1), std::move(second));
        ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(run), first_end);
    }

    std::vector<std::shared_ptr<Run>> runs_;
    std::vector<std::size_t> ends_; // of each run: the index after its last item
};

} // namespace library

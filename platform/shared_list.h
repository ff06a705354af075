#pragma once
// A list whose copies share their items: copying one copies nothing, and changing an item of a
// copy copies the list of pointers and that one item, while the others stay shared. The undo
// history keeps a scene's boxes this way, so that a step that changed one box, or none, keeps
// no copy of the others. Reading through a const list never copies; writing through operator[]
// or Edit copies first whatever another list still holds.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

template <typename T> class SharedList {
    using Items = std::vector<std::shared_ptr<T>>;

public:
    using value_type = T;
    using size_type = std::size_t;

    // Walks the items read-only; its place in the list is what insert and erase take.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return a.at_ - b.at_;
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        friend class SharedList;
        explicit const_iterator(typename Items::const_iterator at) : at_(at) {}
        typename Items::const_iterator at_;
    };
    using iterator = const_iterator;

    SharedList() = default;
    explicit SharedList(size_type count, const T& value = T()) { assign(count, value); }
    SharedList(std::initializer_list<T> values) : SharedList(values.begin(), values.end()) {}
    SharedList(const std::vector<T>& values) : SharedList(values.begin(), values.end()) {}
    template <typename Iterator> SharedList(Iterator first, Iterator last) {
        for (; first != last; ++first)
            push_back(*first);
    }

    size_type size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return const_iterator(Read().begin()); }
    const_iterator end() const { return const_iterator(Read().end()); }
    const T& operator[](size_type i) const { return *Read()[i]; }
    const T& front() const { return *Read().front(); }
    const T& back() const { return *Read().back(); }
    // Item i, to change: copied first when another list holds it.
    T& operator[](size_type i) { return Edit(i); }
    T& Edit(size_type i) {
        std::shared_ptr<T>& item = Write()[i];
        if (item.use_count() > 1)
            item = std::make_shared<T>(*item);
        return *item;
    }

    void push_back(const T& value) { Write().push_back(std::make_shared<T>(value)); }
    const_iterator insert(const_iterator at, const T& value) {
        const auto offset = at - begin();
        Items& items = Write();
        items.insert(items.begin() + offset, std::make_shared<T>(value));
        return begin() + offset;
    }
    const_iterator erase(const_iterator at) {
        const auto offset = at - begin();
        Items& items = Write();
        items.erase(items.begin() + offset);
        return begin() + offset;
    }
    void clear() { items_.reset(); }
    void reserve(size_type count) { Write().reserve(count); }
    void resize(size_type count, const T& value = T()) {
        Items& items = Write();
        const size_type before = items.size();
        items.resize(count);
        for (size_type i = before; i < count; ++i)
            items[i] = std::make_shared<T>(value);
    }
    // The value is copied before the old items go, since it may be one of them.
    void assign(size_type count, const T& value) {
        const T copy = value;
        clear();
        resize(count, copy);
    }

    // The items as a plain vector, each copied.
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    // Takes the other list's storage when the items are equal, so that equal lists made apart
    // come to share theirs.
    void ShareWith(const SharedList& other) {
        if (items_ != other.items_ && *this == other)
            items_ = other.items_;
    }

    // What the undo history counts, by identity: the storage of the list of pointers (null when
    // empty), the bytes it takes, and the item at i, which lists may share.
    const void* Storage() const { return items_.get(); }
    size_type StorageBytes() const {
        return items_ ? sizeof(Items) + items_->capacity() * sizeof(std::shared_ptr<T>) : 0;
    }
    const T* Item(size_type i) const { return Read()[i].get(); }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        if (a.items_ == b.items_)
            return true;
        if (a.size() != b.size())
            return false;
        return std::equal(a.Read().begin(), a.Read().end(), b.Read().begin(),
                          [](const std::shared_ptr<T>& x, const std::shared_ptr<T>& y) {
                              return x == y || *x == *y;
                          });
    }

private:
    const Items& Read() const {
        static const Items none;
        return items_ ? *items_ : none;
    }
    // The list of pointers, to change: copied first when another list shares it.
    Items& Write() {
        if (!items_)
            items_ = std::make_shared<Items>();
        else if (items_.use_count() > 1)
            items_ = std::make_shared<Items>(*items_);
        return *items_;
    }

    std::shared_ptr<Items> items_;
};

} // namespace platform

// Lets code that hands control to a notification find out afterwards whether an object survived it:
// handlers may delete controls, close windows or run modal loops.
#pragma once

#include <memory>

namespace toolkit {

class LifeToken {
public:
    class Watch {
    public:
        bool Alive() const { return !token_.expired(); }

    private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<const int> token) : token_(std::move(token)) {}
        std::weak_ptr<const int> token_;
    };

    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    Watch Observe() const { return Watch(token_); }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace toolkit

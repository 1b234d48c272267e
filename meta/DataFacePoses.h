#pragma once

#include "engine/assets/FieldSet.h"

#include <glm/vec3.hpp>

#include <vector>

// One eye's photo pose: Euler angles of the eyeball and both lids.
struct EyePose {
    glm::vec3 rotationBall{0.0f, 0.0f, 0.0f};
    glm::vec3 rotationLidTop{-60.0f, 0.0f, 0.0f};
    glm::vec3 rotationLidBottom{-120.0f, 0.0f, 0.0f};

    static void DeclareFields(engine::FieldSet<EyePose>& f) {
        f.Add("rotationBall", &EyePose::rotationBall)
            .Add("rotationLidTop", &EyePose::rotationLidTop)
            .Add("rotationLidBottom", &EyePose::rotationLidBottom);
    }
};

struct FacePose {
    EyePose left;
    EyePose right;

    static void DeclareFields(engine::FieldSet<FacePose>& f) {
        f.Add("left", &FacePose::left).Add("right", &FacePose::right);
    }
};

// The eye poses of hero photos (configuration asset).
struct DataFacePoses {
    static constexpr const char* kTypeName = "DataFacePoses";
    std::vector<FacePose> facePoses;

    static void DeclareFields(engine::FieldSet<DataFacePoses>& f) { f.Add("facePoses", &DataFacePoses::facePoses); }
};

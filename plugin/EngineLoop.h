// The engine's sample loop over vector lanes: the left, right and linked
// detector chains of a frame side by side (lanes 0, 1 and 2), the two
// channels' gain and colour stages in lanes 0 and 1. It computes what the
// scalar loop computed, sample after sample in the same order; the library
// calls are replaced by the kernels of FastMath.h.
//
// Compiled inside the namespace of one instruction set (see SimdLanes.h);
// include EngineKernel.h, SimdLanes.h and FastMath.h first.

namespace comp::lanes::MORVANE_LANES_ISA
{

/** Zero for lanes that are not finite. */
inline F4 sanitised (F4 a) noexcept
{
    return bitAnd (isFinite (a), a);
}

/** The character's gain computer on all lanes: detector output in dB to a
    reduction in dB (0 or negative). */
template <int Mode>
struct GainComputer
{
    explicit GainComputer (const CharacterSettings& c) noexcept
        : offset (set1 (c.offset)),
          knee (set1 (c.knee)),
          minusKnee (set1 (-c.knee)),
          halfKnee (set1 (c.knee * 0.5f)),
          inverseTwoKnee (set1 (c.knee > 0.0f ? 1.0f / (2.0f * c.knee) : 0.0f)),
          minusSlope (set1 (-c.slope)),
          hardKnee (c.hardKnee)
    {
    }

    F4 operator() (F4 detectorDb) const noexcept
    {
        if constexpr (Mode < 0 || Mode > 3)
        {
            return zero();
        }
        else
        {
            const F4 o = detectorDb + offset;
            F4 negativeSlope = minusSlope;
            if constexpr (Mode == 1)
            {
                // The optical ratio grows with the overshoot: 2:1 at the threshold towards 5:1.
                const F4 pos = max (zero(), o);
                const F4 ratio = max (set1 (1.0001f), set1 (2.0f) + set1 (3.0f) * pos / (pos + set1 (15.0f)));
                negativeSlope = set1 (1.0f) / ratio - set1 (1.0f);
            }
            if constexpr (Mode == 3)
            {
                if (hardKnee)
                    return bitAnd (greaterThan (o, zero()), negativeSlope * o);
            }
            const F4 twoO = o + o;
            const F4 t = o + halfKnee;
            const F4 quadratic = negativeSlope * t * t * inverseTwoKnee;
            const F4 aboveOrInKnee = select (greaterThan (twoO, knee), negativeSlope * o, quadratic);
            return select (lessThan (twoO, minusKnee), zero(), aboveOrInKnee);
        }
    }

    F4 offset, knee, minusKnee, halfKnee, inverseTwoKnee, minusSlope;
    bool hardKnee;
};

/** One sub-block. Mode is the character (-1 for an unknown one); Limited says
    that the sub-block's input bound keeps every sample inside the colour
    stage's limits (|y| <= 8, |tanh argument| <= 9), so that the limiting can
    be left out without changing a result. */
template <int Mode, bool Stereo, bool Limited>
void runSamples (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                 MeterSums& sums) noexcept
{
    constexpr bool fet = Mode == 0, opto = Mode == 1, tube = Mode == 2, clean = Mode == 3;
    constexpr bool coloured = fet || opto || tube;

    const CharacterSettings& character = job.character;
    const GainComputer<Mode> gainComputer (character);
    const bool external = job.scLeft != nullptr;
    const bool filterOn = job.filterOn;
    const bool listen = job.listen;
    const bool ramps = job.gainIn != nullptr;

    F4 envelope = load (det.envelopeDb), fast = load (det.fastDb), slow = load (det.slowDb);
    F4 density = load (det.density), memory = load (det.memoryDb), lastGr = load (det.lastGr);
    const F4 attack = load (det.attackCoeff), release = load (det.releaseCoeff);
    const F4 fastRelease = load (det.fastReleaseCoeff), slowRelease = load (det.slowReleaseCoeff);
    const F4 densityRise = load (det.densityRiseCoeff), densityFall = load (det.densityFallCoeff);
    const F4 memoryRise = load (det.memoryRiseCoeff), memoryFall = load (det.memoryFallCoeff);

    F4 feedback = pair (state.feedback[0], Stereo ? state.feedback[1] : 0.0f);
    F4 s1 = load (flt.s1), s2 = load (flt.s2);
    const F4 g = set1 (flt.g), h = set1 (flt.h), gPlusR2 = set1 (flt.g + flt.r2);

    const F4 optoOffset = set1 (job.optoOffset);
    const F4 link = set1 (job.linkAmount);
    const F4 floorDb = set1 (-100.0f), ceilingDb = set1 (40.0f);
    const F4 one = set1 (1.0f);

    // Colour stage constants.
    const F4 driveBase = set1 (character.driveBase), drivePerDb = set1 (character.drivePerDb);
    const F4 driveScale = set1 (character.driveScale);
    const F4 kScale = set1 (fet ? 0.5f : (opto ? 0.3f : 0.45f));

    F4 largestReduction = zero();

    for (int i = 0; i < job.n; ++i)
    {
        const float gIn = ramps ? job.gainIn[i] : job.gainInConst;
        const float gOut = ramps ? job.gainOut[i] : job.gainOutConst;
        const float m = ramps ? job.mix[i] : job.mixConst;
        const float w = ramps ? job.wet[i] : job.wetConst;

        const F4 x = pair (job.dryL[i], Stereo ? job.dryR[i] : 0.0f);
        const F4 xin = x * set1 (gIn);

        // The detector signal: the sidechain, the input (Clean) or the
        // channel's own previous output (the feedback characters, whose
        // output is finite by construction).
        F4 d;
        if (external)
            d = sanitised (pair (job.scLeft[i], Stereo ? job.scRight[i] : 0.0f));
        else if constexpr (clean)
            d = sanitised (xin);
        else if constexpr (coloured)
            d = feedback;
        else
            d = sanitised (feedback);

        if (filterOn)
        {
            const F4 yHP = h * (d - s1 * gPlusR2 - s2);
            const F4 yBP = yHP * g + s1;
            s1 = yHP * g + yBP;
            const F4 yLP = yBP * g + s2;
            s2 = yBP * g + yLP;
            d = yHP;
        }

        F4 level = select (notEqual (d, zero()), max (floorDb, fastmath::decibelsOf (abs (d))), floorDb);
        if constexpr (opto)
            level = level + optoOffset;
        level = Stereo ? withLinkMax (level) : withLinkLeft (level);
        const F4 clamped = min (max (level, floorDb), ceilingDb);

        // The three detectors.
        F4 detectorOut;
        if constexpr (opto)
        {
            fast = clamped + (fast - clamped) * select (lessThan (fast, clamped), attack, fastRelease);
            slow = clamped + (slow - clamped) * select (lessThan (slow, clamped), attack, slowRelease);
            detectorOut = set1 (0.55f) * fast + set1 (0.45f) * slow;
            const F4 target = bitAnd (lessEqual (lastGr, zero()), -lastGr);
            memory = target + (memory - target) * select (greaterThan (target, memory), memoryRise, memoryFall);
        }
        else
        {
            envelope = clamped + (envelope - clamped) * select (lessThan (envelope, clamped), attack, release);
            detectorOut = envelope;
            const F4 target = bitAnd (lessThan (lastGr, set1 (-0.5f)), one);
            density = target + (density - target) * select (greaterThan (target, density), densityRise, densityFall);
        }

        const F4 gr = gainComputer (detectorOut);
        lastGr = gr;
        const F4 grLink = broadcast2 (gr);
        const F4 geff = gr + (grLink - gr) * link;
        const F4 y = xin * fastmath::gainOf (geff);

        F4 shaped = y;
        if constexpr (coloured)
        {
            const F4 reduction = -geff;
            const F4 drive = min (set1 (3.0f), (driveBase + drivePerDb * reduction) * driveScale);
            const F4 k = max (set1 (0.05f), drive * kScale);
            const F4 yc = Limited ? y : min (max (y, set1 (-8.0f)), set1 (8.0f));
            if constexpr (fet)
            {
                const F4 u = k * (yc + set1 (0.08f) * drive * yc * yc);
                shaped = (Limited ? fastmath::tanhLimited (u) : fastmath::tanh (u)) / k;
            }
            else
            {
                // Both tangents of both channels in one vector: the signal's in
                // lanes 0, 1, the bias's in lanes 2, 3.
                const F4 arguments = lowHalves (k * (yc + set1 (0.15f)), set1 (0.15f) * k);
                const F4 t = Limited ? fastmath::tanhLimited (arguments) : fastmath::tanh (arguments);
                shaped = (t - highHalf (t)) / k;
            }
        }
        feedback = shaped;

        F4 o = listen ? d : x + set1 (m) * (set1 (gOut) * shaped - x);
        o = sanitised (x + set1 (w) * (o - x));

        job.outL[i] = lane0 (o);
        if constexpr (Stereo)
            job.outR[i] = lane1 (o);

        largestReduction = max (largestReduction, -geff);
    }

    store (det.envelopeDb, envelope);
    store (det.fastDb, fast);
    store (det.slowDb, slow);
    store (det.density, density);
    store (det.memoryDb, memory);
    store (det.lastGr, lastGr);
    store (flt.s1, s1);
    store (flt.s2, s2);
    state.feedback[0] = lane0 (feedback);
    if constexpr (Stereo)
        state.feedback[1] = lane1 (feedback);

    float largest = lane0 (largestReduction);
    if constexpr (Stereo)
        largest = lane1 (largestReduction) > largest ? lane1 (largestReduction) : largest;
    if (largest > sums.largestReduction)
        sums.largestReduction = largest;
}

template <int Mode>
void runCharacter (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                   MeterSums& sums) noexcept
{
    const bool limited = job.inputBound <= 3.3f;
    if (job.stereo)
        limited ? runSamples<Mode, true, true> (det, flt, state, job, sums)
                : runSamples<Mode, true, false> (det, flt, state, job, sums);
    else
        limited ? runSamples<Mode, false, true> (det, flt, state, job, sums)
                : runSamples<Mode, false, false> (det, flt, state, job, sums);
}

/** Runs one sub-block with the loop of the job's character. */
inline void runSubBlock (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                         MeterSums& sums) noexcept
{
    switch (job.character.mode)
    {
        case 0:
            runCharacter<0> (det, flt, state, job, sums);
            break;
        case 1:
            runCharacter<1> (det, flt, state, job, sums);
            break;
        case 2:
            runCharacter<2> (det, flt, state, job, sums);
            break;
        case 3:
            runCharacter<3> (det, flt, state, job, sums);
            break;
        default:
            runCharacter<-1> (det, flt, state, job, sums);
            break;
    }
}

} // namespace comp::lanes::MORVANE_LANES_ISA

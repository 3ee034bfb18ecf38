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
    reduction in dB (0 or negative), and the same reduction scaled to the
    exponent of two of its gain (dB * log2 (10) / 20), computed side by side
    so that the gain does not wait for a scaling step. */
template <int Mode>
struct GainComputer
{
    struct Reduction
    {
        F4 db, exponent;
    };

    explicit GainComputer (const CharacterSettings& c) noexcept
        : offset (set1 (c.offset)), knee (set1 (c.knee)), minusKnee (set1 (-c.knee)),
          halfKnee (set1 (c.knee * 0.5f)),
          inverseTwoKnee (set1 (c.knee > 0.0f ? 1.0f / (2.0f * c.knee) : 0.0f)), minusSlope (set1 (-c.slope)),
          minusSlopeExp (set1 (-c.slope * fastmath::log2Of10Over20)),
          quadratic (set1 (c.knee > 0.0f ? -c.slope / (2.0f * c.knee) : 0.0f)),
          quadraticExp (set1 (c.knee > 0.0f ? -c.slope / (2.0f * c.knee) * fastmath::log2Of10Over20 : 0.0f)),
          hardKnee (c.hardKnee)
    {
        const float q = c.knee > 0.0f ? -c.slope / (2.0f * c.knee) : 0.0f;
        const float h = c.knee * 0.5f;
        quadraticLinear = set1 (2.0f * q * h);
        quadraticConstant = set1 (q * h * h);
        quadraticLinearExp = set1 (2.0f * q * h * fastmath::log2Of10Over20);
        quadraticConstantExp = set1 (q * h * h * fastmath::log2Of10Over20);
    }

    /** The Opto detector's output is 0.55 fast + 0.45 slow: its slope's
        numerator and denominator are formed from the two stages directly,
        beside the sum, rather than after it. */
    Reduction operator() (F4 detectorDb, F4 fast, F4 slow) noexcept
    {
        optoSlopeNumerator = mulAdd (set1 (-2.2f), fast, mulAdd (set1 (-1.8f), slow, set1 (-15.0f)));
        optoSlopeDenominator = mulAdd (set1 (2.75f), fast, mulAdd (set1 (2.25f), slow, set1 (30.0f)));
        return (*this) (detectorDb);
    }

    Reduction operator() (F4 detectorDb) const noexcept
    {
        if constexpr (Mode < 0 || Mode > 3)
        {
            return { zero(), zero() };
        }
        else
        {
            const F4 o = detectorDb + offset;
            if constexpr (Mode == 3)
            {
                if (hardKnee)
                {
                    const F4 over = greaterThan (o, zero());
                    return { bitAnd (over, minusSlope * o), bitAnd (over, minusSlopeExp * o) };
                }
            }
            const F4 twoO = o + o;
            const F4 t = o + halfKnee;
            const F4 inOrAboveKnee = greaterEqual (twoO, minusKnee);
            const F4 above = greaterThan (twoO, knee);
            if constexpr (Mode == 1)
            {
                // The optical ratio grows with the overshoot p = max (0, o):
                // R = 2 + 3p / (p + 15), so -(1 - 1/R) = -(4p + 15) / (5p + 30),
                // one division (R >= 2, so its floor of 1.0001 never acts),
                // formed from o and replaced by its value at p = 0 (-1/2) where
                // o <= 0, which keeps the limit off the way to the division.
                const F4 slopeOverZero = optoSlopeNumerator / optoSlopeDenominator;
                const F4 negativeSlope = select (greaterThan (o, zero()), slopeOverZero, set1 (-0.5f));
                const F4 shape = bitAnd (inOrAboveKnee, select (above, o, t * t * inverseTwoKnee));
                return { negativeSlope * shape, negativeSlope * (shape * set1 (fastmath::log2Of10Over20)) };
            }
            else
            {
                // q (o + W/2)^2 expanded in o, which is small inside the knee
                // (|o| <= W/2), so nothing cancels: one step shorter.
                const F4 o2 = o * o;
                const F4 inKnee = mulAdd (o2, quadratic, mulAdd (quadraticLinear, o, quadraticConstant));
                const F4 inKneeExp =
                    mulAdd (o2, quadraticExp, mulAdd (quadraticLinearExp, o, quadraticConstantExp));
                return { bitAnd (inOrAboveKnee, select (above, minusSlope * o, inKnee)),
                         bitAnd (inOrAboveKnee, select (above, minusSlopeExp * o, inKneeExp)) };
            }
        }
    }

    F4 offset, knee, minusKnee, halfKnee, inverseTwoKnee, minusSlope, minusSlopeExp, quadratic, quadraticExp;
    F4 quadraticLinear, quadraticConstant, quadraticLinearExp, quadraticConstantExp;
    F4 optoSlopeNumerator{}, optoSlopeDenominator{};
    bool hardKnee;
};

/** One sub-block.

    Mode is the character (-1 for an unknown one). Limited says that the
    sub-block's input bound keeps every sample inside the colour stage's
    limits (|y| <= 8) and every tanh argument within +-4, so that the limiting
    can be left out without changing a result and the shorter tanh kernel
    serves. Direct says that the detector hears the
    colour stage's previous output unfiltered (a feedback character without
    external sidechain or filter): that output is then carried as a fraction
    and its level taken as the difference of two logarithms, which keeps the
    division off the chain that runs from one sample to the next. */
template <int Mode, bool Stereo, bool Limited, bool Direct, bool Series>
void runSamples (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                 MeterSums& sums) noexcept
{
    constexpr bool fet = Mode == 0, opto = Mode == 1, tube = Mode == 2, clean = Mode == 3;
    constexpr bool coloured = fet || opto || tube;
    static_assert (coloured || !Direct, "only the feedback characters detect from their own output");
    static_assert (!Series || (Direct && Limited), "the series need the direct path's bounds");

    // The detectors run shifted by the gain computer's offset (its threshold),
    // which joins the level inside the logarithm, so that the overshoot is the
    // detector output itself; the shift is taken off again at the end.
    const CharacterSettings& character = job.character;
    const float shiftDb = character.offset;
    CharacterSettings unshifted = character;
    unshifted.offset = 0.0f;
    GainComputer<Mode> gainComputer (unshifted);
    const F4 shift = set1 (shiftDb);
    const bool external = job.scLeft != nullptr;
    const bool filterOn = job.filterOn;
    const bool listen = job.listen;
    const bool ramps = job.gainIn != nullptr;
    const bool fullLink = job.linkAmount == 1.0f;

    // The detector level is at least -100 dB by construction, except after a
    // negative Opto offset; see SubBlockJob::belowCeiling for its ceiling.
    const bool needsFloor = opto && job.optoOffset < 0.0f;
    const bool needsCeiling = !(Direct && job.belowCeiling);

    F4 envelope = load (det.envelopeDb) + shift, fast = load (det.fastDb) + shift,
       slow = load (det.slowDb) + shift;
    F4 density = load (det.density), memory = load (det.memoryDb), lastGr = load (det.lastGr);
    const F4 attack = load (det.attackCoeff), release = load (det.releaseCoeff);
    const F4 fastRelease = load (det.fastReleaseCoeff), slowRelease = load (det.slowReleaseCoeff);
    const F4 densityRise = load (det.densityRiseCoeff), densityFall = load (det.densityFallCoeff);
    const F4 memoryRise = load (det.memoryRiseCoeff), memoryFall = load (det.memoryFallCoeff);

    F4 feedback = pair (state.feedback[0], Stereo ? state.feedback[1] : 0.0f);
    fastmath::Fraction carried{ feedback, set1 (1.0f) };
    F4 s1 = load (flt.s1), s2 = load (flt.s2);
    const F4 g = set1 (flt.g), h = set1 (flt.h), gPlusR2 = set1 (flt.g + flt.r2);

    // The Opto offset joins the level inside the logarithm and its floor: the
    // level is max (-100, 20 log10 |d|) + offset, and 0 reads as the floor.
    const float offsetDb = (opto ? job.optoOffset : 0.0f) + shiftDb;
    const F4 levelOffset = set (offsetDb, offsetDb, 0.0f, 0.0f);
    const F4 levelFloor = set1 (-100.0f + offsetDb);
    const F4 link = set1 (job.linkAmount);
    const F4 floorDb = set1 (-100.0f), clampFloor = set1 (-100.0f + shiftDb),
             ceilingDb = set1 (40.0f + shiftDb);
    const F4 one = set1 (1.0f);

    // Colour stage: k = max (0.05, kScale min (3, drive)) with
    // drive = (base + perDb reduction) scale, folded into one multiply-add.
    const float kScale = fet ? 0.5f : (opto ? 0.3f : 0.45f);
    const F4 kBase = set1 (character.driveBase * character.driveScale * kScale);
    const F4 kPerDb = set1 (character.drivePerDb * character.driveScale * kScale);
    const F4 kCeiling = set1 (3.0f * kScale);

    F4 largestReduction = zero();

    // Series: the level of the next sample's detector signal, formed while
    // this sample is computed. The first comes from the carried output.
    F4 nextLevel = zero();
    if constexpr (Series)
        nextLevel = max (levelFloor, fastmath::decibelsOf (abs (feedback), levelOffset));
    const F4 silentLevel = set1 (-1.0e30f);
    const F4 floorReach = set1 (-100.0f + offsetDb + 4.5f);
    // The meters' sums of squares run in float lanes over one sub-block (at
    // most a few thousand samples: a relative error far below 0.01 dB) and
    // join the call's double sums at its end.
    F4 inputPeak = zero(), outputPeak = zero();
    F4 inputSquares = zero(), outputSquares = zero();
    const F4 channels = channelMask (Stereo);

    for (int i = 0; i < job.n; ++i)
    {
        const float gIn = ramps ? job.gainIn[i] : job.gainInConst;
        const float gOut = ramps ? job.gainOut[i] : job.gainOutConst;
        const float m = ramps ? job.mix[i] : job.mixConst;
        const float w = ramps ? job.wet[i] : job.wetConst;

        const F4 x = sanitised (pair (job.outL[i], Stereo ? job.outR[i] : 0.0f));
        const F4 xin = x * set1 (gIn);
        inputSquares = mulAdd (x, x, inputSquares);
        inputPeak = max (inputPeak, abs (x));

        // The detector signal d and its level.
        F4 d, level;
        if constexpr (Series)
        {
            d = feedback;
            level = nextLevel;
        }
        else if constexpr (Direct)
        {
            d = feedback;
            const F4 logs = fastmath::decibelsOf (abs (lowHalves (carried.num, carried.den)), levelOffset);
            level = max (levelFloor, logs - highHalf (logs));
        }
        else
        {
            // The sidechain, the input (Clean) or the channel's own previous
            // output (finite by construction in the feedback characters).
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
            level = max (levelFloor, fastmath::decibelsOf (abs (d), levelOffset));
        }

        level = Stereo ? withLinkMax (level) : withLinkLeft (level);
        if (needsFloor)
            level = max (level, clampFloor);
        if (needsCeiling)
            level = min (level, ceilingDb);

        // The three detectors.
        F4 detectorOut;
        if constexpr (opto)
        {
            const F4 fastGap = fast - level, slowGap = slow - level;
            fast = select (lessThan (fast, level), mulAdd (fastGap, attack, level),
                           mulAdd (fastGap, fastRelease, level));
            slow = select (lessThan (slow, level), mulAdd (slowGap, attack, level),
                           mulAdd (slowGap, slowRelease, level));
            detectorOut = set1 (0.55f) * fast + set1 (0.45f) * slow;
            const F4 target = bitAnd (lessEqual (lastGr, zero()), -lastGr);
            memory =
                target + (memory - target) * select (greaterThan (target, memory), memoryRise, memoryFall);
        }
        else
        {
            // Both ballistics side by side, then the one that applies.
            const F4 gap = envelope - level;
            envelope = select (lessThan (envelope, level), mulAdd (gap, attack, level),
                               mulAdd (gap, release, level));
            detectorOut = envelope;
            const F4 target = bitAnd (lessThan (lastGr, set1 (-0.5f)), one);
            density = target +
                      (density - target) * select (greaterThan (target, density), densityRise, densityFall);
        }

        // Reduction, stereo link and gain. The exponent of the gain is formed
        // from the reductions directly rather than from the linked reduction
        // in dB, one step shorter.
        typename GainComputer<Mode>::Reduction reduction;
        if constexpr (opto)
            reduction = gainComputer (detectorOut, fast, slow);
        else
            reduction = gainComputer (detectorOut);
        const F4 gr = reduction.db;
        lastGr = gr;
        const F4 grLink = broadcast2 (gr);
        F4 geff, exponent;
        if (fullLink)
        {
            geff = grLink;
            exponent = broadcast2 (reduction.exponent);
        }
        else
        {
            geff = mulAdd (grLink - gr, link, gr);
            exponent =
                mulAdd (broadcast2 (reduction.exponent) - reduction.exponent, link, reduction.exponent);
        }
        // Reductions reach -100 dB at most a few dB apart from -140 dB, far
        // inside exp2's range; below -100 dB the gain is 0.
        const F4 audible = greaterThan (geff, floorDb);
        const auto power = fastmath::exp2Split (exponent);
        const F4 gain = bitAnd (audible, power.mantissa * power.scale);

        F4 shaped;
        if constexpr (coloured)
        {
            // k = max (0.05, scale min (3, drive)) in one step from the
            // reduction; in FET and Tube the drive's base keeps k above 0.05.
            F4 k = min (kCeiling, mulAdd (kPerDb, -geff, kBase));
            if constexpr (opto)
                k = max (set1 (0.05f), k);
            const F4 kx = k * xin;
            // k xin times the gain's power of two (0 where the gain is 0): the
            // colour argument then waits only for the gain's mantissa.
            const F4 kxScaled = bitAnd (audible, k * (xin * power.scale));
            fastmath::Fraction out;
            if constexpr (fet)
            {
                // u = k (y + 0.08 drive y^2) with y = xin gain and drive = 2k.
                F4 u;
                if constexpr (Limited)
                {
                    u = power.mantissa *
                        mulAdd (set1 (0.16f) * kxScaled * kxScaled, power.mantissa, kxScaled);
                }
                else
                {
                    const F4 yc = min (max (xin * gain, set1 (-8.0f)), set1 (8.0f));
                    u = fastmath::tanhRange (yc * mulAdd (set1 (0.16f) * k * k, yc, k));
                }
                const auto t = Limited ? fastmath::tanhFractionSmall (u) : fastmath::tanhFraction (u);
                out = { t.num, t.den * k };
                if constexpr (Series)
                {
                    // 20 log10 |tanh (u) / k| with u = k xin gain (1 + w), w = 0.16 k xin gain:
                    // the input's level, the reduction, 20 log10 (1 + w) and 20 log10 (tanh (u) / u).
                    const F4 secondOrder = set1 (0.16f) * kxScaled * power.mantissa;
                    const F4 early =
                        select (audible, fastmath::decibelsOf (abs (xin), levelOffset) + geff, silentLevel);
                    nextLevel = (early + fastmath::decibelsOfOnePlus (secondOrder)) +
                                fastmath::levelOfTanhRatio (u * u);
                    // The two terms add -4 .. +1.3 dB, so the floor can only act
                    // where the early terms are within 4.5 dB of it; it is left
                    // out (the same value) elsewhere, known before the terms are.
                    if (anyOfPair (lessThan (early, floorReach)))
                        nextLevel = max (levelFloor, nextLevel);
                }
            }
            else
            {
                // (tanh (k (y + 0.15)) - tanh (0.15 k)) / k as one fraction;
                // the bias term does not depend on the signal and is ready early.
                const F4 bias = set1 (0.15f) * k;
                F4 a;
                if constexpr (Limited)
                    a = mulAdd (power.mantissa, kxScaled, bias);
                else
                    a = fastmath::tanhRange (
                        k * (min (max (xin * gain, set1 (-8.0f)), set1 (8.0f)) + set1 (0.15f)));
                const F4 tanhBias = fastmath::tanhOfSmall (bias); // 0.15 k <= 0.2
                const auto t = Limited ? fastmath::tanhFractionSmall (a) : fastmath::tanhFraction (a);
                // Where the argument equals the bias (silence, or a sample too
                // small to move y + 0.15) the difference is exactly 0, as the
                // two tangents are; the kernels' rounding must not say otherwise.
                out = { bitAnd (notEqual (a, bias), t.num - tanhBias * t.den), t.den * k };
                if constexpr (Series)
                {
                    // tanh (a) - tanh (b) = sinh (a - b) / (cosh (a) cosh (b)) with
                    // a - b = v = k xin gain: its level over k is the input's level,
                    // the reduction, 20 log10 (sinh (v) / v) and minus the two
                    // 20 log10 cosh; the bias's is ready early.
                    const F4 v = kxScaled * power.mantissa;
                    const F4 early = select (audible,
                                             fastmath::decibelsOf (abs (xin), levelOffset) + geff -
                                                 fastmath::levelOfCosh (bias * bias),
                                             silentLevel);
                    if (job.shortSeries)
                        nextLevel = fastmath::levelOfSinhRatioShort (v * v, early) -
                                    fastmath::levelOfCoshShort (a * a);
                    else
                        nextLevel = fastmath::levelOfSinhRatio (v * v, early) - fastmath::levelOfCosh (a * a);
                    // The terms add -4.4 .. +1.5 dB: as in FET, the floor acts only near it.
                    if (anyOfPair (lessThan (early, floorReach)))
                        nextLevel = max (levelFloor, nextLevel);
                }
            }
            shaped = out.num / out.den;
            carried = out;
        }
        else
        {
            shaped = xin * gain;
        }
        feedback = shaped;

        F4 o = listen ? d : x + set1 (m) * (set1 (gOut) * shaped - x);
        o = sanitised (x + set1 (w) * (o - x));

        job.outL[i] = lane0 (o);
        if constexpr (Stereo)
            job.outR[i] = lane1 (o);
        const F4 written = bitAnd (channels, o);
        outputSquares = mulAdd (written, written, outputSquares);
        outputPeak = max (outputPeak, abs (written));

        largestReduction = max (largestReduction, -geff);
    }

    store (det.envelopeDb, envelope - shift);
    store (det.fastDb, fast - shift);
    store (det.slowDb, slow - shift);
    store (det.density, density);
    store (det.memoryDb, memory);
    store (det.lastGr, lastGr);
    store (flt.s1, s1);
    store (flt.s2, s2);
    state.feedback[0] = lane0 (feedback);
    if constexpr (Stereo)
        state.feedback[1] = lane1 (feedback);

    auto largestOfChannels = [] (F4 a) noexcept
    {
        float largest = lane0 (a);
        if constexpr (Stereo)
            largest = lane1 (a) > largest ? lane1 (a) : largest;
        return largest;
    };
    // (No std::max here: this file is built per instruction set, and a library
    // template instantiated in it must not stand in for the other builds'.)
    auto larger = [] (float a, float b) noexcept { return a > b ? a : b; };
    sums.largestReduction = larger (sums.largestReduction, largestOfChannels (largestReduction));
    sums.inputPeak = larger (sums.inputPeak, largestOfChannels (inputPeak));
    sums.outputPeak = larger (sums.outputPeak, largestOfChannels (outputPeak));
    sums.inputSquares += sumOfPair (inputSquares);
    sums.outputSquares += sumOfPair (outputSquares);
}

template <int Mode, bool Stereo, bool Limited>
void runDetectorSource (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                        MeterSums& sums) noexcept
{
    constexpr bool feedbackCharacter = Mode >= 0 && Mode <= 2;
    if constexpr (feedbackCharacter)
        if (job.scLeft == nullptr && !job.filterOn)
        {
            if constexpr (Limited)
                if (job.levelBySeries)
                    return runSamples<Mode, Stereo, true, true, true> (det, flt, state, job, sums);
            return runSamples<Mode, Stereo, Limited, true, false> (det, flt, state, job, sums);
        }
    runSamples<Mode, Stereo, Limited, false, false> (det, flt, state, job, sums);
}

template <int Mode>
void runCharacter (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                   MeterSums& sums) noexcept
{
    const bool limited = job.smallColourArgument;
    if (job.stereo)
        limited ? runDetectorSource<Mode, true, true> (det, flt, state, job, sums)
                : runDetectorSource<Mode, true, false> (det, flt, state, job, sums);
    else
        limited ? runDetectorSource<Mode, false, true> (det, flt, state, job, sums)
                : runDetectorSource<Mode, false, false> (det, flt, state, job, sums);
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

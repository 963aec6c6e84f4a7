#include "media/ChangeSound.hpp"

#include "app/SystemLanguage.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

void ChangeSound::Describe(engine::TypeBuilder<ChangeSound>& t)
{
    t.Field(VANTREL_MEMBER(ChangeSound, clip))
        .Field(VANTREL_MEMBER(ChangeSound, audio))
        .Op(VANTREL_MEMBER(ChangeSound, SetSeek))
        .Op(VANTREL_MEMBER(ChangeSound, Play))
        .Op(VANTREL_MEMBER(ChangeSound, Stop))
        .Op(VANTREL_MEMBER(ChangeSound, Pause));
}

void ChangeSound::Awake()
{
    audio = GetComponent<engine::AudioSource>();
    size_t index = static_cast<size_t>(SystemLanguage::language);
    // NOTE: a content without a clip for the current language keeps the source's own clip and says
    // so once, rather than failing the whole creation.
    if (index >= clip.size()) {
        engine::Debug::LogWarning("ChangeSound on '" + gameObject().Path() + "' has no clip for language " +
                                  std::to_string(index));
        return;
    }
    audio->clip = clip[index];
}

void ChangeSound::SetSeek(float seek)
{
    if (audio)
        audio->SetTime(seek);
}

void ChangeSound::Play() { audio->Play(); }
void ChangeSound::Stop() { audio->Stop(); }
void ChangeSound::Pause() { audio->Pause(); }

VANTREL_COMPONENT(ChangeSound)

} // namespace vantrel

/*
 * Writes the contents of online match messages to a ByteStream and reads them back. ReadPacketType
 * takes the number that tells which message it is; a packet's ReadFields must then take the values
 * in the order its WriteFields put them, since no field names are written. Reading stops at the
 * first value that fails and returns false with earlier fields already overwritten, so such a
 * packet must not be used. Whether the values fit the match is left to receivers such as those of
 * MultiplayerManager.
 */
#include "online/OnlineMessages.h"

namespace cs {

namespace {

// Replaces the contents of out. A count of 0 gives an empty list and succeeds; a refused count
// leaves out as it was, while a failing element leaves it resized and partly filled.
template <class T>
bool ReadList(ByteStream& s, std::vector<T>& out, size_t elementSize) {
    int n = 0;
    // This has to come before the resize, where the cast would turn a negative count into an
    // enormous size.
    if (!s.DeserializeCount(n, elementSize)) return false;
    out.resize(static_cast<size_t>(n));
    for (T& v : out)
        if (!s.Deserialize(v)) return false;
    return true;
}

// The count goes first so that the reader can size its list: three entries are written as 3 and
// then the entries, an empty list as 0 alone.
template <class T>
void WriteList(ByteStream& s, const std::vector<T>& list) {
    s.Serialize(static_cast<int>(list.size()));
    for (const T& v : list) s.Serialize(v);
}

}  // namespace

std::optional<PacketType> ReadPacketType(ByteStream& s) {
    int value = 0;
    if (!s.Deserialize(value)) return std::nullopt;
    return PacketTypeFromInt(value);
}

void OpponentReadyPacket::WriteFields(ByteStream& s) const {
    s.Serialize(handshakeSeed);
    s.Serialize(displayName);
    s.Serialize(characterId);
    s.Serialize(shoesId);
    s.Serialize(ballId);
}

bool OpponentReadyPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(handshakeSeed)
        && s.Deserialize(displayName)
        && s.Deserialize(characterId)
        && s.Deserialize(shoesId)
        && s.Deserialize(ballId);
}

// Unlike OpponentReadyPacket this carries no handshakeSeed, so the two layouts cannot be read as
// one another.
void OpponentReadyAckPacket::WriteFields(ByteStream& s) const {
    s.Serialize(displayName);
    s.Serialize(characterId);
    s.Serialize(shoesId);
    s.Serialize(ballId);
}

bool OpponentReadyAckPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(displayName)
        && s.Deserialize(characterId)
        && s.Deserialize(shoesId)
        && s.Deserialize(ballId);
}

void MatchStartTimePacket::WriteFields(ByteStream& s) const {
    s.Serialize(startTime);
}

bool MatchStartTimePacket::ReadFields(ByteStream& s) { return s.Deserialize(startTime); }

// The server sends the index back unchanged, which is how the client finds the exchange a reply
// belongs to.
void TimeRequestPacket::WriteFields(ByteStream& s) const {
    s.Serialize(exchangeIndex);
    s.Serialize(time);
}

bool TimeRequestPacket::ReadFields(ByteStream& s) { return s.Deserialize(exchangeIndex) && s.Deserialize(time); }

// sendTime lets MultiplayerManager::PlayerUpdate drop an update no newer than the last one it
// applied.
void PlayerUpdatePacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(currentSpeed);
    s.Serialize(position);
    s.Serialize(rotation);
    s.Serialize(movementDirection);
}

bool PlayerUpdatePacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(currentSpeed)
        && s.Deserialize(position)
        && s.Deserialize(rotation)
        && s.Deserialize(movementDirection);
}

// Each list carries its own count: two obstacles and no hotspots go out as 2, the two obstacles,
// then 0.
void StartRoundPacket::WriteFields(ByteStream& s) const {
    WriteList(s, obstacles);
    WriteList(s, hotspots);
}

bool StartRoundPacket::ReadFields(ByteStream& s) { return ReadList(s, obstacles, 12) && ReadList(s, hotspots, 12); }

void StartTurnPacket::WriteFields(ByteStream& s) const {
    WriteList(s, rackSpots);
}

bool StartTurnPacket::ReadFields(ByteStream& s) { return ReadList(s, rackSpots, 4); }

void ShootingSpotPacket::WriteFields(ByteStream& s) const {
    s.Serialize(spotNum);
}

bool ShootingSpotPacket::ReadFields(ByteStream& s) { return s.Deserialize(spotNum); }

void GrabBallPacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(position);
    s.Serialize(rackNum);
}

bool GrabBallPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(position)
        && s.Deserialize(rackNum);
}

void ShootJumpPacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(position);
    s.Serialize(jumpVelocity);
}

bool ShootJumpPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(position)
        && s.Deserialize(jumpVelocity);
}

// willScore travels as a number, of which the receiver accepts only 0 and 1.
void ShootReleasePacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(willScore);
    s.Serialize(releaseOffset);
    WriteList(s, hotspotNums);
}

bool ShootReleasePacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(willScore)
        && s.Deserialize(releaseOffset)
        && ReadList(s, hotspotNums, 4);
}

void DunkPacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(position);
    s.Serialize(dunkNum);
    s.Serialize(one);
}

bool DunkPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(position)
        && s.Deserialize(dunkNum)
        && s.Deserialize(one);
}

void DunkReleasePacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(willScore);
}

bool DunkReleasePacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(willScore);
}

// There is no sendTime here, unlike in the shot and dunk messages. shotType is a plain number that
// the receiver checks before casting it to ShotType.
void ScorePacket::WriteFields(ByteStream& s) const {
    s.Serialize(playerNum);
    s.Serialize(points);
    s.Serialize(shotType);
}

bool ScorePacket::ReadFields(ByteStream& s) {
    return s.Deserialize(playerNum)
        && s.Deserialize(points)
        && s.Deserialize(shotType);
}

// Both positions are read the same way, so exchanging them in one method alone would raise no
// error but swap where the player stands with where he faces.
void StunPacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(position);
    s.Serialize(facePosition);
}

bool StunPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(position)
        && s.Deserialize(facePosition);
}

void TauntPacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
    s.Serialize(tauntNum);
}

bool TauntPacket::ReadFields(ByteStream& s) {
    return s.Deserialize(sendTime)
        && s.Deserialize(playerNum)
        && s.Deserialize(tauntNum);
}

void PassPacket::WriteFields(ByteStream& s) const {
    s.Serialize(sendTime);
    s.Serialize(playerNum);
}

bool PassPacket::ReadFields(ByteStream& s) { return s.Deserialize(sendTime) && s.Deserialize(playerNum); }

void GameEndPacket::WriteFields(ByteStream& s) const {
    s.Serialize(endType);
}

// True means only that endType was read, not that its value is a known one.
bool GameEndPacket::ReadFields(ByteStream& s) { return s.Deserialize(endType); }

}  // namespace cs

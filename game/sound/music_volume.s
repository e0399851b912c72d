| The music statements that change a running song's envelope: its volume and its tempo; and the steps of
| the envelope's fades, which MUSIC computes the same way.

| $98 MUSICVOL E1 volume: the whole parts of the current volume and of the target become E1's low byte
| (their fractions stay), and both fade steps are worked out anew from the target and the ticks left.
	at	0x454ca
R_0454ca:
	bsr.w	R_045eba
	move.b	d7,g_music_volume.l
	move.b	d7,g_music_target.l

| The fade steps from the target: the target over the fade-in ticks and over the fade-out ticks, each
| left as it was when its ticks are 0. A negative target is too large for the unsigned division, which
| then leaves it whole: the step is the target itself. D0-D2 change.
E_0454da:
	move.w	g_music_target.l,d0
	ext.l	d0
	move.w	g_music_fade_in.l,d1
	beq.b	1f
	move.l	d0,d2
	divu.w	d1,d2				| an overflow leaves D2 as it was
	move.w	d2,g_music_fade_in_step.l
1:	move.w	g_music_fade_out.l,d1
	beq.b	2f
	divu.w	d1,d0
	move.w	d0,g_music_fade_out_step.l
2:	rts

| $97 MUSICTEMPO E1 tempo: the tempo byte the envelope hands to the player, E1's low byte; an E1 of 0
| is taken as 1 (and 256 gives the byte 0, the fastest).
	at	0x45510
R_045510:
	bsr.w	R_045eba
	tst.w	d7
	bne.b	1f
	moveq	#1,d7
1:	move.b	d7,g_music_tempo.l
	rts

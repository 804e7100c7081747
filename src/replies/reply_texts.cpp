#include "replies/reply_texts.hpp"
#include "window/control_names.hpp"

#include <array>

// Each entry follows a comment with its button's caption. Literals are cut
// after each line break only for reading; adjacent literals join into one
// text. Blanks, doubled stops and full-width marks are part of the texts as
// the sellers paste them.
namespace {
constexpr std::array kSlimming{
    // "使用必读": a word to the seller; never copied
    ReplyEntry{control::按钮3减肥话术, TextAction::Notice,
               "\r\n"
               "这些话术只是起到抛砖引玉的作用！\r\n"
               "更多更强的话术，需要大家善于搜集整理，然后制造一份自己的独立无二的话术！\r\n"
               "篇幅有限，话术并不全，只是给大家一个大概的框架。"},
    // "0.话术流程设计": how the first chat runs
    ReplyEntry{
        control::按钮3导航, TextAction::Reply,
        "当客户初次联系我们的时候，一般会问类似，你好，我想减肥，等等这类问题。\r\n"
        "客户愿意联系你，说明对你有了初步的了解，稍微有了一点信任。＋那么在实际运作过程中，大家一定要注意多更新你的日志、说说、减肥对比图、客户体验等等。\r\n"
        "那么客户咨询我们的时候，我们需要展示我们的专业形象，并且对客户有所了解，知道他们的困难在哪个地方。\r\n"
        "\r\n"
        "所有在这个过程中，我们问下面的几个问题。\r\n"
        "1、你好，为了能达到您预期的瘦身效果，请告知您的年龄、身高、体重！我帮您选择一种最适合的瘦身方法！\r\n"
        "2、恩，你是什么原因导致你目前的体重呢？比如产后、不运动、暴饮暴食、药理、工作原因、遗传等\r\n"
        "3、请问你目前的体重维持了多长时间？还在继续发胖吗？\r\n"
        "如果是产后肥胖，我们问：请问你生孩子多久了？还在哺乳期吗？\r\n"
        "4、您的脂肪现在是比较紧还是比较松呢？\r\n"
        "5、请问你有便秘吗？\r\n"
        "6、你有尝试过使用什么方法减肥吗？"},
    // "1你好"
    ReplyEntry{
        control::按钮3你好, TextAction::Reply,
        "你好，如果决心减肥的话，为了能达到您预期的瘦身效果，请告知您的年龄、身高、体重！我帮您选择一种最适合的瘦身方法！"},
    // "2原因"
    ReplyEntry{
        control::按钮3原因, TextAction::Reply,
        "恩，你是什么原因导致你目前的体重呢？比如产后、不运动、暴饮暴食、药理、工作原因、遗传等"},
    // "3多久1"
    ReplyEntry{control::按钮3多久1, TextAction::Reply,
               "请问你目前的体重维持了多长时间？还在继续发胖吗？"},
    // "3多久2": after giving birth
    ReplyEntry{control::按钮3多久2, TextAction::Reply, "请问你生孩子多久了？还在哺乳期吗？"},
    // "4脂肪"
    ReplyEntry{control::按钮3脂肪, TextAction::Reply, "你的脂肪主要在哪个部位，是比较紧还是松呢？"},
    // "5减肥"
    ReplyEntry{control::按钮3减肥, TextAction::Reply, "你在之前有尝试过使用什么方法减肥吗？"},
    // "推单1": exercise first, the patch as the alternative
    ReplyEntry{
        control::按钮2推单1, TextAction::Reply,
        "你这种情况推荐利用运动的方式来达到瘦身的效果，我会帮你制定计划，如果没有时间运动,也可以使用普洱茶油贴快速减肥。"},
    // "推单2": one course of the patch
    ReplyEntry{
        control::按钮2, TextAction::Reply,
        "根据您的情况建议使用1个疗程的普洱茶油贴(1个月的用量)，加强减肥瘦身的效果,让您减去身体多余的脂肪,普遍最低减12斤以上，另外现在购买的话我们会赠送普洱茶片，普洱茶油贴配合普洱茶片使用，减肥效果会更好。。"},
    // "成分？有副作用？": advice shown, only the example answer copied
    ReplyEntry{
        control::按钮4, TextAction::NoticeThenCopy,
        "产品的成分需要大家对产品比较了解，这个大家去研究下。\r\n"
        "比如：\r\n"
        "我们的产品是100%纯天植物成分，而且是通过穴位给药的，不会有任何副作用，所以您是可以放心使用的！",
        "我们的产品是100%纯天植物成分，而且是通过穴位给药的，不会有任何副作用，所以您是可以放心使用的！"},
    // "购买、货到付款"
    ReplyEntry{control::按钮3购买, TextAction::Reply,
               "可以将您的电话 姓名 和地址 发给我，帮您发货\r\n"
               "全国货到付款,收到货后给快递员就行，免邮费"},
    // "电话"
    ReplyEntry{control::按钮3电话, TextAction::Reply,
               "请保持电话畅通，10分钟左右会有人打电话给你确认！"},
    // "减少拒收": sent after dispatch
    ReplyEntry{control::按钮3减少拒收, TextAction::Reply,
               "收到后一定给我发下信息，确保正确使用，就肯定可以达到理想效果！\r\n"
               "我们已经为你做好瘦身档案，以后有任何问题，可以直接联系我！"},
};

constexpr std::array kAcne{
    // "0.话术流程设计" (copied, unlike the slimming guide)
    ReplyEntry{control::按钮8祛痘流程, TextAction::Reply,
               "祛痘的流程和瘦身是一样的，但是前提是大家对这方面专业知识要有所了解！\r\n"
               "Talvano后续会更新类似的知识给大家，更新中……"},
    // "1.你好"
    ReplyEntry{control::按钮9, TextAction::Reply, "为了更好的帮到你，请问你年龄是多少？"},
    // "2.多长"
    ReplyEntry{control::按钮10, TextAction::Reply, "您的痘痘形成多长时间了？"},
    // "3.面部"
    ReplyEntry{control::按钮11, TextAction::Reply,
               "请问您的痘痘主要是哪个部位严重？比如额头、脸颊、下巴、鼻子"},
    // "4.作息"
    ReplyEntry{control::按钮12, TextAction::Reply, "请问您平常的休息时间规律吗？是不是经常熬夜"},
    // "5.反复"
    ReplyEntry{control::按钮13, TextAction::Reply, "你的痘痘会不会减轻一段时间又严重了，反复发作"},
    // "6.毒素"
    ReplyEntry{
        control::按钮14, TextAction::Reply,
        "痘痘是有毒2素的，有了第一次长痘痘的情况，没有根治好，皮肤残留有毒素，所以才会一直反复长痘痘"},
    // "建议1": habits first, then the herbal set
    ReplyEntry{control::按钮15, TextAction::Reply,
               "建议你平时要：\r\n"
               "1、调整作息习惯，良好的作息不光有利于皮肤的改善也有利于身体健康。\r\n"
               "2、您多吃蔬菜水果等清淡食物，多喝水有利于排毒。尽量少吃一些酸辣的东西！\r\n"
               "3、不要用手摸-挤痘痘\r\n"
               "如果想安全彻底的祛除痘痘，可以使用中药成分的祛痘套装"},
    // "建议2": straight to the product
    ReplyEntry{control::按钮16, TextAction::Reply,
               "根据您的情况,建议您可以使用vad祛痘套装，彻底的祛除痘痘"},
    // "周期"
    ReplyEntry{
        control::按钮17, TextAction::Reply,
        "皮肤28天为一个再生周期，vad中医配方，7天左右痘痘会减轻甚至消失，特别严重的痘痘会在皮肤周期内消除。一般建议痘痘表面消失了，也再用几天，改善皮肤状况。"},
    // "价格": two offers, two blanks before each "赠送"
    ReplyEntry{control::按钮18, TextAction::Reply,
               "vad·亲肤祛痘霜1盒(轻松解决轻中度痘痘问题)298元  赠送祛痘面膜粉1袋(10小包)\r\n"
               "vad·亲肤祛痘霜2盒(适合重度面部问题，消痘除印)498元  赠送祛痘面膜粉2袋(20小包)"},
};

constexpr std::array kBreastCare{
    // "话术流程设计"
    ReplyEntry{
        control::按钮8, TextAction::Reply,
        "丰胸产品的销售，大家可以多看一些相关的专业知识，和类似行业的方案\r\n"
        "我这里给大家提供最简单直接的方案，但是大家要记得在吸引用户咨询的时候，一定要发一些相关的成功案例等。"},
    // "多大？"
    ReplyEntry{control::按钮23, TextAction::Reply, "您是穿多大罩杯的内衣呢？年龄是多少？"},
    // "先天"
    ReplyEntry{control::按钮24, TextAction::Reply, "你是从小胸部都偏小，还是生孩子后导致的？"},
    // "松弛"
    ReplyEntry{control::按钮25, TextAction::Reply, "胸部有没有松弛下垂的现象？"},
    // "扩张"
    ReplyEntry{control::按钮26, TextAction::Reply, "胸部有外扩，大小不一吗？"},
    // "推单498套装"
    ReplyEntry{control::按钮27, TextAction::Reply,
               "像你这种情况，我了解了。我建议你可以试试我们的zid的成熟魅力套装，使用40天左右？"},
    // "价格498-898"
    ReplyEntry{control::按钮28, TextAction::Reply,
               "成熟魅力套装2盒 498元，每盒包含2个不同的单品？\r\n"
               "完美胸线套装4盒898元"},
    // "效果"
    ReplyEntry{
        control::按钮29, TextAction::Reply,
        "一般使用一个星期左右，你会感觉到胸部在慢慢变大，内衣越来越紧，坚持使用40天左右，至少增大一个罩杯？"},
};

} // namespace

std::span<const ReplyEntry> slimming_replies()
{
    return kSlimming;
}
std::span<const ReplyEntry> acne_replies()
{
    return kAcne;
}
std::span<const ReplyEntry> breast_care_replies()
{
    return kBreastCare;
}

std::array<std::span<const ReplyEntry>, 3> reply_sets()
{
    return {slimming_replies(), acne_replies(), breast_care_replies()};
}
